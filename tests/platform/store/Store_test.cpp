/*
 * Exercises Store, a key-value store of ints, floats and strings kept in an SQLite file, first in
 * normal use and then when the file is locked, full, read-only, damaged, impossible to create or
 * in use by a process that gets killed. Tests commonly write through one Store, close it by
 * leaving a scope and open another on the same path, so that the answers come from the file and
 * not from memory. Where the file refuses a write, the store is expected to go on in memory and
 * say so through its return values, Problem() and the log. Helpers read the file over a separate
 * connection, capture log lines by level, and run code in a child process when a limit or a user
 * change must not reach the other tests.
 */
#include "platform/store/Store.h"

#include "platform/core/Log.h"
#include "support/QuietStderr.h"
#include "support/TempStore.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <random>
#include <thread>
#include <vector>
#include <csignal>

namespace engine {
namespace {

namespace fs = std::filesystem;
using test::QuietStderr;

// Binary mode keeps the bytes as they are, so damaged files can be compared exactly. A file that
// cannot be opened reads as an empty string.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole content, creating the file if needed, so a shorter text leaves no tail of the
// old file behind.
void WriteBytes(const fs::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Floats must come back bit for bit (so -0.0 keeps its sign); NaN only has to stay NaN.
bool SameValue(const StoreValue& a, const StoreValue& b) {
    // The type must match before the value counts: int 5 and float 5.0 are different. It also
    // makes the std::get on b below sure to find a float.
    if (a.index() != b.index()) return false;
    if (const float* fa = std::get_if<float>(&a)) {
        const float fb = std::get<float>(b);
        if (std::isnan(*fa)) return std::isnan(fb);
        // With == the values 0.0f and -0.0f would pass as equal; their bits, 0x00000000 and
        // 0x80000000, do not.
        return std::bit_cast<std::uint32_t>(*fa) == std::bit_cast<std::uint32_t>(fb);
    }
    return a == b;
}

// Text for failure messages, not for comparing: std::to_string gives a float six decimals, so the
// smallest subnormal prints as 0.000000.
std::string Describe(const StoreValue& value) {
    if (const int* i = std::get_if<int>(&value)) return "int " + std::to_string(*i);
    if (const float* f = std::get_if<float>(&value)) return "float " + std::to_string(*f);
    return "string \"" + std::get<std::string>(value) + "\"";
}

// Picks the setter by the type VALUE holds. The last branch takes whatever is neither int nor
// float for a string, and std::get would throw on another type, so a new StoreValue type needs a
// branch here, in ReadAs and in Describe.
void Put(Store& store, std::string_view key, const StoreValue& value) {
    if (const int* i = std::get_if<int>(&value)) {
        store.SetInt(key, *i);
    } else if (const float* f = std::get_if<float>(&value)) {
        store.SetFloat(key, *f);
    } else {
        store.SetString(key, std::get<std::string>(value));
    }
}

// What the typed getter of FALLBACK's type returns for KEY.
StoreValue ReadAs(const Store& store, std::string_view key, const StoreValue& fallback) {
    if (const int* i = std::get_if<int>(&fallback)) return store.GetInt(key, *i);
    if (const float* f = std::get_if<float>(&fallback)) return store.GetFloat(key, *f);
    return store.GetString(key, std::get<std::string>(fallback));
}

// Lines logged at one level while it lives (LogCapture keeps the text but not the level).
class LevelLines {
public:
    explicit LevelLines(LogLevel level)
        : id_(Log::AddSink([this, level](LogLevel at, std::string_view line) {
              // The sink writes into this object through the captured this, which is why the
              // destructor has to remove it and why copying is deleted: a copy would share the id
              // and remove the sink a second time.
              if (at == level) lines_.emplace_back(line);
          })) {}
    ~LevelLines() { Log::RemoveSink(id_); }
    LevelLines(const LevelLines&) = delete;
    LevelLines& operator=(const LevelLines&) = delete;

    // A reference to the live list, which keeps growing as lines are logged, and which is valid no
    // longer than this object.
    const std::vector<std::string>& Lines() const { return lines_; }
    // The first line containing every piece, or "" when none does.
    std::string Find(std::initializer_list<std::string_view> pieces) const {
        for (const std::string& line : lines_) {
            // The pieces may stand in any order in the line, since each is searched for from the
            // start.
            if (std::all_of(pieces.begin(), pieces.end(),
                            [&](std::string_view piece) { return line.find(piece) != std::string::npos; })) {
                return line;
            }
        }
        return "";
    }

private:
    std::uint64_t id_;
    std::vector<std::string> lines_;
};

// Runs BODY in a child process and expects it to pass there: BODY's failures are printed by the
// child and its exit status carries them back. PREPARE runs in the child first.
void InChild(const std::function<void()>& prepare, const std::function<void()>& body) {
    // Output still in the buffer would be copied by fork() and printed by both processes.
    std::fflush(stdout);
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        prepare();
        // A failed ASSERT in PREPARE merely returns from that lambda, so the failure has to be
        // looked up here; otherwise BODY would run without its setup, for example still as root.
        if (!::testing::Test::HasFatalFailure()) body();
        // _exit() skips the stdio flush, along with the exit handlers and destructors that belong
        // to the parent, so the child's failure messages must be flushed by hand.
        std::fflush(stdout);
        ::_exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The exit status means something only after a normal exit; a child killed by a signal has to
    // be told apart first.
    ASSERT_TRUE(WIFEXITED(status)) << "the child died of signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the child's failures are above";
}

// Root writes wherever it likes, so a test of what a player cannot write runs BODY as `nobody`
// when started as root (CI is): in a child that hands FOLDER to that user and drops root for good,
// as setpriv would, without executing anything. Anyone else runs BODY as they are.
void AsAPlayer(const fs::path& folder, const std::function<void()>& body) {
    if (::geteuid() != 0) {
        body();
        return;
    }
    const passwd* nobody = ::getpwnam("nobody");
    ASSERT_NE(nobody, nullptr) << "no user nobody to run as";
    // getpwnam() returns a pointer to static storage that a later lookup may overwrite, so the two
    // ids are copied out.
    const uid_t uid = nobody->pw_uid;
    const gid_t gid = nobody->pw_gid;
    InChild(
        [&] {
            // The iterator lists what is inside FOLDER but not FOLDER itself, which gets its own
            // chown below. lchown changes a symbolic link rather than the file it points to.
            for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
                ASSERT_EQ(::lchown(entry.path().c_str(), uid, gid), 0) << entry.path();
            }
            ASSERT_EQ(::chown(folder.c_str(), uid, gid), 0);
            // The order matters: groups first, then gid, then uid, because once setuid() has given
            // root up the other two calls would be refused.
            ASSERT_EQ(::setgroups(0, nullptr), 0);
            ASSERT_EQ(::setgid(gid), 0);
            ASSERT_EQ(::setuid(uid), 0);
            // Called as root, setuid() sets the real, effective and saved ids together, so going
            // back must fail; if it worked, BODY could still regain root's rights.
            ASSERT_NE(::setuid(0), 0) << "root could be taken back";
        },
        body);
}

// Gives each test its own temporary folder with a store path in it. The store is not opened here,
// because many tests first have to prepare the file or its permissions.
class StoreTest : public ::testing::Test {
protected:
    StoreTest() : file_(dir_ / "prefs.sqlite") {}
    // Some tests take the folder's write bit away; it must come back for the folder to go.
    ~StoreTest() override {
        // The destructor body runs before the members are destroyed, so the permissions are back
        // before folder_ goes. The error_code form keeps a failure from throwing out of a
        // destructor.
        std::error_code ignored;
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ignored);
    }

    // Lists the files that a recovery moved aside, without the -wal, -shm and -journal files
    // SQLite may keep next to a database. The order is whatever the directory gives, so a caller
    // with several copies has to sort.
    std::vector<fs::path> BrokenCopies() const {
        std::vector<fs::path> found;
        for (const fs::directory_entry& entry : fs::directory_iterator(dir_)) {
            const std::string name = entry.path().filename().string();
            const bool sideFile = name.ends_with("-wal") || name.ends_with("-shm") || name.ends_with("-journal");
            if (name.starts_with("prefs.sqlite.broken-") && !sideFile) found.push_back(entry.path());
        }
        return found;
    }

    test::TempFolder folder_;
    // Refers into folder_, so folder_ has to be declared first; file_ is then built from this
    // path.
    const fs::path& dir_ = folder_.Path();
    fs::path file_;
};

TEST_F(StoreTest, ValuesOfEveryTypeSurviveReopening) {
    // The length is given because a plain literal would end at the NUL and leave just "a".
    const std::string withNul("a\0b", 3);
    const std::vector<std::pair<std::string, StoreValue>> cases = {
        {"int zero", 0},
        {"int min", INT_MIN},
        {"int max", INT_MAX},
        {"int minus one", -1},
        {"float tenth", 0.1f},
        {"float negative zero", -0.0f},
        {"float max", std::numeric_limits<float>::max()},
        {"float lowest", std::numeric_limits<float>::lowest()},
        {"float smallest subnormal", std::numeric_limits<float>::denorm_min()},
        {"float infinity", std::numeric_limits<float>::infinity()},
        {"float minus infinity", -std::numeric_limits<float>::infinity()},
        {"float nan", std::numeric_limits<float>::quiet_NaN()},
        {"string empty", std::string()},
        {"string quoted", std::string(R"(it's "quoted" \ back)")},
        {"string sql", std::string("x'); DELETE FROM prefs; --")},
        {"string utf8", std::string("Stra\xc3\x9f" "e \xe2\x9c\x93")},
        {"string with nul", withNul},
        {"string long", std::string(100000, 'w')},
        {"'; DROP TABLE prefs; --", 7},
        {"\"; DROP TABLE prefs; --", 8},
        {"key % _ * ? [x]", 9},
        {"", std::string("empty key")},
        {withNul, 10},
    };
    {
        // The scope closes this store, so the reads below come from a second one that has to find
        // everything in the file.
        Store store(file_);
        ASSERT_TRUE(store.Persistent());
        for (const auto& [key, value] : cases) Put(store, key, value);
    }
    Store store(file_);
    for (const auto& [key, value] : cases) {
        SCOPED_TRACE("key \"" + key + "\"");
        const std::optional<StoreValue> read = store.Get(key);
        ASSERT_TRUE(read.has_value());
        EXPECT_TRUE(SameValue(*read, value)) << "read " << Describe(*read) << ", wrote " << Describe(value);
        const StoreValue typed = ReadAs(store, key, value);
        EXPECT_TRUE(SameValue(typed, value)) << "typed getter read " << Describe(typed);
    }
    // One entry for each case: no awkward key, such as the empty one or the one with a NUL, was
    // merged with another, and the SQL text in keys and values ran as nothing.
    EXPECT_EQ(store.All().size(), cases.size());
}

TEST_F(StoreTest, MissingKeysAndOtherTypesGiveTheCallersDefault) {
    Store store(file_);
    store.SetInt("int", 5);
    store.SetFloat("float", 5.0f);
    store.SetString("string", "5");
    const std::string text = "fallback";
    // The type of the second item chooses the getter, and its value must come back. None of these
    // defaults equals a stored value, so {"int", 2.5f} would show a conversion by reading 5.0
    // instead of 2.5.
    const std::vector<std::pair<const char*, StoreValue>> reads = {
        {"int", 2.5f},     {"int", text},     {"float", -7},       {"float", text},
        {"string", -7},    {"string", 2.5f},  {"missing", -7},     {"missing", 2.5f},
        {"missing", text},
        // Keys compare exactly: no prefix, case or padding matches.
        {"in", -7},        {"INT", -7},       {"int ", -7},
    };
    for (const auto& [key, fallback] : reads) {
        const StoreValue read = ReadAs(store, key, fallback);
        EXPECT_TRUE(SameValue(read, fallback)) << "key \"" << key << "\" as " << Describe(fallback) << " read "
                                               << Describe(read);
    }
    EXPECT_FALSE(store.Get("missing").has_value());
}

TEST_F(StoreTest, SettingAnotherTypeReplacesTheValue) {
    {
        Store store(file_);
        store.SetInt("level", 3);
        store.SetString("level", "three");
        EXPECT_EQ(store.GetString("level"), "three");
        EXPECT_EQ(store.GetInt("level", -1), -1);
        store.SetFloat("level", 3.5f);
    }
    Store store(file_);
    EXPECT_EQ(store.GetFloat("level"), 3.5f);
    EXPECT_EQ(store.GetString("level", "none"), "none");
    // The type is not part of the key: after an int, a string and a float under "level", one entry
    // is left, holding the last value.
    ASSERT_EQ(store.All().size(), 1u);
    EXPECT_TRUE(SameValue(store.All()[0].second, 3.5f));
}

TEST_F(StoreTest, RemoveTakesOnlyTheNamedKey) {
    Store store(file_);
    // In an SQL LIKE the key "a%" would be a pattern matching "ab", "a_" and, as LIKE ignores
    // ASCII case by default, "A%" too. Removing it must leave those three alone.
    store.SetInt("a%", 1);
    store.SetInt("ab", 2);
    store.SetInt("a_", 3);
    store.SetInt("A%", 4);
    LevelLines errors(LogLevel::Error);
    store.Remove("a%");
    // Removing a key that is not there is no error, which the empty error list below confirms.
    store.Remove("never set");
    EXPECT_FALSE(store.Has("a%"));
    EXPECT_TRUE(store.Has("ab"));
    EXPECT_TRUE(store.Has("a_"));
    EXPECT_TRUE(store.Has("A%"));
    EXPECT_FALSE(store.Has("never set"));
    EXPECT_TRUE(errors.Lines().empty());
    store.Remove("ab");
    // Opened while the first store is still open, so the removal must be in the file already and
    // not wait for a close.
    Store reopened(file_);
    EXPECT_FALSE(reopened.Has("ab"));
    EXPECT_EQ(reopened.GetInt("a_"), 3);
}

TEST_F(StoreTest, HasSeesEveryTypeAndClearEmptiesTheFile) {
    {
        Store store(file_);
        // Zero and empty values are used on purpose: Has must tell a stored 0 from a key that is
        // missing.
        store.SetInt("i", 0);
        store.SetFloat("f", 0.0f);
        // A default string_view has no data pointer; it must still be stored as "", not NULL.
        store.SetString("s", std::string_view());
        EXPECT_TRUE(store.Has("i"));
        EXPECT_TRUE(store.Has("f"));
        EXPECT_TRUE(store.Has("s"));
        EXPECT_EQ(store.GetString("s", "fallback"), "");
        store.Clear();
        EXPECT_FALSE(store.Has("i"));
        EXPECT_TRUE(store.All().empty());
    }
    Store store(file_);
    EXPECT_TRUE(store.All().empty());
    store.SetInt("after clear", 1);
    EXPECT_EQ(store.GetInt("after clear"), 1);
}

TEST_F(StoreTest, AllListsEveryKeyWithItsTypeInByteOrder) {
    const std::vector<std::pair<std::string, StoreValue>> entries = {
        {"b", 1},     {"a.b", 2.0f}, {"B", std::string("upper")}, {"", 3},
        {"ab", 4},    {"a", 5.5f},   {"\xc3\xa9", 6},             {"a b", std::string("space")},
        {"z9", 7},    {"z10", 8},
    };
    Store store(file_);
    for (const auto& [key, value] : entries) Put(store, key, value);
    std::vector<std::pair<std::string, StoreValue>> expected = entries;
    // std::string compares its chars as unsigned bytes, which gives "", "B", "a", "a b", "a.b",
    // "ab", "b", "z10", "z9" and last the key starting with 0xC3. A locale order or a number-aware
    // one would differ.
    std::sort(expected.begin(), expected.end(), [](const auto& l, const auto& r) { return l.first < r.first; });
    const auto all = store.All();
    ASSERT_EQ(all.size(), expected.size());
    for (std::size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(all[i].first, expected[i].first) << "at " << i;
        EXPECT_TRUE(SameValue(all[i].second, expected[i].second)) << "at " << i;
    }
}

TEST_F(StoreTest, AnotherProcessSeesCommittedValuesBothWays) {
    Store store(file_);
    store.SetInt("shared", 1);
    store.SetString("from parent", "hello");
    // Read before the child writes, so a cached answer would show up below.
    ASSERT_EQ(store.GetInt("shared"), 1);
    ASSERT_EQ(store.GetFloat("from child", -1.0f), -1.0f);

    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // Only a store of its own: a SQLite connection must not be used across fork().
        Store own(file_);
        // The child reports by exit status, since a gtest failure recorded in its copy of the
        // memory would not reach the parent.
        if (!own.Persistent()) ::_exit(2);
        if (own.GetString("from parent") != "hello" || own.GetInt("shared") != 1) ::_exit(3);
        own.SetInt("shared", 2);
        own.SetFloat("from child", 0.25f);
        // Leaves without closing the store: the sets must already be committed.
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0) << "2: child's store not persistent, 3: child missed the parent's values";

    // Asked of the same store object that read 1 before the fork, so it has to look at the file
    // again.
    EXPECT_EQ(store.GetInt("shared"), 2);
    EXPECT_EQ(store.GetFloat("from child"), 0.25f);
}

TEST_F(StoreTest, SetWaitsForAnotherProcessThatIsWriting) {
    { Store create(file_); }
    // The child writes one byte here once it holds the lock, so the parent's set cannot start too
    // early.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    // The parent opens its store while the hold is already running, which uses up some of it, so
    // the test asks for just half: a set that waited at least 200 of the 400 ms.
    constexpr auto kHold = std::chrono::milliseconds(400);
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        ::close(ready[0]);
        sqlite3* db = nullptr;
        if (sqlite3_open(file_.c_str(), &db) != SQLITE_OK) ::_exit(2);
        // IMMEDIATE takes the write lock at once; a plain BEGIN would wait for the first statement
        // and block nobody.
        if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) ::_exit(3);
        if (::write(ready[1], "x", 1) != 1) ::_exit(4);
        ::usleep(static_cast<useconds_t>(std::chrono::microseconds(kHold).count()));
        if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) ::_exit(5);
        ::_exit(0);
    }
    ::close(ready[1]);
    char signal = 0;
    // Blocks until the byte arrives. The parent has closed its own write end, so if the child
    // exits early this returns 0 and the test fails instead of hanging.
    ASSERT_EQ(::read(ready[0], &signal, 1), 1);
    ::close(ready[0]);

    Store store(file_);
    LevelLines errors(LogLevel::Error);
    const auto start = std::chrono::steady_clock::now();
    store.SetInt("while busy", 42);
    const auto waited = std::chrono::steady_clock::now() - start;

    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    // Proves the set really met the lock rather than slipping in before it.
    EXPECT_GE(waited, kHold / 2);
    EXPECT_EQ(store.GetInt("while busy"), 42);
    // The streamed part is evaluated when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(errors.Lines().empty()) << errors.Lines().front();
}

// The file as another connection sees it.
std::optional<int> IntInFile(const fs::path& file, const char* key) {
    // Gives nullopt for a missing key, and also when the file cannot be opened or has no such
    // table. It opens read-only, so looking at the file neither creates nor changes it.
    sqlite3* db = nullptr;
    std::optional<int> found;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &statement, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(statement, 1, key, -1, SQLITE_STATIC);
        if (sqlite3_step(statement) == SQLITE_ROW) found = sqlite3_column_int(statement, 0);
    }
    // The statement has to go first, because sqlite3_close() refuses while one is left. Both calls
    // accept null, and a handle from a failed open needs closing as well.
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return found;
}

// A set the file refuses is reported, and the run goes on in memory with everything the file
// held and the refused value; nothing later reaches the file, and every later write says so.
void GoesOnInMemoryAfterARefusedSet(Store& store, const fs::path& file, std::string_view reason) {
    // Expects STORE to be open and its file to refuse writes, with "earlier" = "kept" and "k" = 1
    // saved beforehand. FileKeptWhatItHad is the other half, to be called once the file can be
    // read again.
    QuietStderr quiet;
    LevelLines errors(LogLevel::Error);
    LevelLines warnings(LogLevel::Warning);
    EXPECT_FALSE(store.SetInt("k", 2));
    EXPECT_NE(errors.Find({"[store] ", "'k'"}), "");
    EXPECT_NE(warnings.Find({"[store] ", file.string(), "will not be saved"}), "");
    // An empty REASON is found in any text, so a caller that cannot name the message passes "" and
    // skips this check.
    EXPECT_NE(store.Problem().find(reason), std::string::npos) << store.Problem();
    EXPECT_FALSE(store.Persistent());
    EXPECT_EQ(store.GetInt("k"), 2);
    EXPECT_EQ(store.GetString("earlier"), "kept");
    EXPECT_FALSE(store.SetInt("later", 3));
    EXPECT_EQ(store.GetInt("later"), 3);
    // Two sets were refused by now, but the change to memory is warned about at the first one
    // alone.
    EXPECT_EQ(warnings.Lines().size(), 1u) << "going on in memory is said once";
}

// "k" must still be 1 and not the refused 2, and "later", set when the store was already in
// memory, must not be there.
void FileKeptWhatItHad(const fs::path& file) {
    EXPECT_EQ(IntInFile(file, "k"), 1);
    EXPECT_EQ(IntInFile(file, "later"), std::nullopt);
}

TEST_F(StoreTest, SetBlockedPastTheTimeoutGoesOnInMemory) {
    Store store(file_);
    store.SetString("earlier", "kept");
    store.SetInt("k", 1);
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(file_.c_str(), &holder), SQLITE_OK);
    // Holds the write lock through all the checks and is then rolled back without a change, so
    // what the file holds afterwards came from the store.
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    GoesOnInMemoryAfterARefusedSet(store, file_, "locked");
    sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    FileKeptWhatItHad(file_);
}

// A full disk, as a process allowed no bigger files meets it.
TEST_F(StoreTest, SetOnAFullDiskGoesOnInMemory) {
    {
        Store store(file_);
        store.SetString("earlier", "kept");
        store.SetInt("k", 1);
    }
    // Going over the size limit raises SIGXFSZ, which kills the process by default; ignored, it
    // makes the write fail with an error the store can handle. The child keeps both the signal
    // setting and the limit away from later tests.
    InChild([] { std::signal(SIGXFSZ, SIG_IGN); },
            [&] {
                // Opened before the limit is set, so that opening succeeds and the set is what
                // fails.
                Store store(file_);
                ASSERT_TRUE(store.Persistent());
                // Too small for a page of the log, which the next set has to write.
                const rlimit limit{1024, RLIM_INFINITY};
                ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
                GoesOnInMemoryAfterARefusedSet(store, file_, "");
            });
    FileKeptWhatItHad(file_);
}

TEST_F(StoreTest, AFileOfNoBytesIsANewStoreWithOneInfoLine) {
    WriteBytes(file_, "");
    // Both captures start before the store is opened, since the lines they wait for are logged
    // during opening.
    LevelLines infos(LogLevel::Info);
    LevelLines warnings(LogLevel::Warning);
    Store store(file_);
    EXPECT_TRUE(store.Persistent());
    EXPECT_TRUE(warnings.Lines().empty()) << warnings.Lines().front();
    EXPECT_TRUE(BrokenCopies().empty());
    ASSERT_EQ(infos.Lines().size(), 1u);
    EXPECT_NE(infos.Find({"[store] ", file_.string(), "no bytes"}), "");
    EXPECT_TRUE(store.SetInt("k", 7));
    // A second, temporary store reads the value back, so the file that had no bytes is now a
    // working database.
    EXPECT_EQ(Store(file_).GetInt("k"), 7);
}

// A file the player may read but not write: the run starts from the progress it holds.
TEST_F(StoreTest, AReadOnlyFileIsReadIntoMemory) {
    {
        Store store(file_);
        store.SetInt("LEVEL", 12);
    }
    // Replaces all permission bits, leaving read for the owner. When started as root, AsAPlayer
    // makes the player that owner, so the file stays readable to BODY.
    fs::permissions(file_, fs::perms::owner_read);
    AsAPlayer(dir_, [&] {
        QuietStderr quiet;
        Store store(file_);
        EXPECT_FALSE(store.Persistent());
        EXPECT_NE(store.Problem(), "");
        EXPECT_EQ(store.GetInt("LEVEL"), 12);
        EXPECT_FALSE(store.SetInt("LEVEL", 13));
        EXPECT_EQ(store.GetInt("LEVEL"), 13);
    });
    // The 13 set above lived in that store's memory; the file keeps the 12 it had.
    EXPECT_EQ(IntInFile(file_, "LEVEL"), 12);
}

struct Damage {
    // Becomes the end of the test's name, where gtest accepts just letters, digits and
    // underscores.
    const char* name;
    // Damages the closed store file at PATH.
    void (*apply)(const fs::path& path);
};

std::string PseudoRandomBytes(std::size_t count) {
    // A fixed seed gives the same bytes on each run, so a failure can be repeated.
    std::mt19937 generator(1234);
    std::string bytes(count, '\0');
    for (char& byte : bytes) byte = static_cast<char>(generator());
    return bytes;
}

// One entry for each way a file can be broken, applied while no store has it open.
// TruncatedMidFile keeps half plus 100 bytes, so the cut falls inside a page: 81920 bytes become
// 41060, ten pages of 4096 and 100 bytes. TruncatedToAFewBytes leaves less than the 100-byte
// header that starts an SQLite file.
const Damage kDamages[] = {
    {"TruncatedMidFile", [](const fs::path& path) { fs::resize_file(path, fs::file_size(path) / 2 + 100); }},
    {"TruncatedToAFewBytes", [](const fs::path& path) { fs::resize_file(path, 20); }},
    {"GarbageOverHeader",
     [](const fs::path& path) {
         std::string bytes = ReadBytes(path);
         // The SQLite header is exactly these first 100 bytes; the pages after it stay whole.
         bytes.replace(0, 100, PseudoRandomBytes(100));
         WriteBytes(path, bytes);
     }},
    // The header stays sound, so only the integrity check can notice this one.
    {"GarbageOverMiddlePages",
     [](const fs::path& path) {
         std::string bytes = ReadBytes(path);
         // Overwrites the middle third with as many bytes, so the size does not give the damage
         // away: in a file of 90000 bytes, 30000 to 59999 change.
         bytes.replace(bytes.size() / 3, bytes.size() / 3, PseudoRandomBytes(bytes.size() / 3));
         WriteBytes(path, bytes);
     }},
    {"PlainTextFile", [](const fs::path& path) { WriteBytes(path, "volume=0.8\nlevel=3\n"); }},
    {"PlainTextWithStaleSideFiles",
     [](const fs::path& path) {
         WriteBytes(path, "volume=0.8\nlevel=3\n");
         // += adds the suffix to a copy of the path without a separator, giving the name SQLite
         // itself would look for; / would make it a child of the file.
         WriteBytes(fs::path(path) += "-wal", "stale wal");
         WriteBytes(fs::path(path) += "-shm", "stale shm");
     }},
};

class StoreDamageTest : public StoreTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(StoreDamageTest, DamagedFileIsMovedAsideAndAFreshStoreStarted) {
    {
        Store store(file_);
        for (int i = 0; i < 500; ++i) store.SetString("key " + std::to_string(i), std::string(200, 'v'));
    }
    // 500 values of 200 characters are 100000 bytes, well over the 65536 asked for here, so the
    // file has enough pages for the cut and the garbage to hit real data.
    ASSERT_GT(fs::file_size(file_), 16u * 4096u);
    GetParam().apply(file_);
    // Read before the store is opened, because opening moves the damaged file away and puts a new
    // one in its place.
    const std::string damagedBytes = ReadBytes(file_);
    const bool hadSideFiles = fs::exists(fs::path(file_) += "-wal");

    {
        QuietStderr quiet;
        LevelLines warnings(LogLevel::Warning);
        Store store(file_);
        // Looked at before any other call: the damage must be found while opening, not left for
        // the first read to stumble on.
        const std::vector<fs::path> broken = BrokenCopies();
        ASSERT_EQ(broken.size(), 1u);
        EXPECT_EQ(broken[0].parent_path(), file_.parent_path());
        EXPECT_TRUE(ReadBytes(broken[0]) == damagedBytes) << "the broken copy does not hold the damaged bytes";
        // The space after the path matters: the broken copy's path starts with the same text, so
        // without it one mention of the copy would satisfy both pieces.
        const std::string line = warnings.Find({file_.string() + " ", broken[0].string()});
        EXPECT_TRUE(line.starts_with("[store] ")) << "no warning naming both files";
        EXPECT_TRUE(store.Persistent());
        EXPECT_TRUE(store.All().empty());
        store.SetInt("after recovery", 5);
    }
    // SQLite may already have emptied side files it could not use; what matters is that none of
    // the damaged file's are left where the fresh store would read them.
    if (hadSideFiles) {
        for (const char* suffix : {"-wal", "-shm"}) {
            const fs::path side = fs::path(file_) += suffix;
            EXPECT_FALSE(fs::exists(side) && ReadBytes(side).starts_with("stale")) << side;
        }
    }
    // A second opening must find a sound file: no new warning, no second broken copy, and just the
    // one key set after the recovery.
    LevelLines warnings(LogLevel::Warning);
    Store store(file_);
    EXPECT_EQ(store.GetInt("after recovery"), 5);
    EXPECT_EQ(store.All().size(), 1u);
    EXPECT_EQ(BrokenCopies().size(), 1u);
    EXPECT_TRUE(warnings.Lines().empty());
}

// The name function puts the kind into the test's name, as in
// Kinds/StoreDamageTest.DamagedFileIsMovedAsideAndAFreshStoreStarted/PlainTextFile, in place of an
// index.
INSTANTIATE_TEST_SUITE_P(Kinds, StoreDamageTest, ::testing::ValuesIn(kDamages),
                         [](const ::testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

TEST_F(StoreTest, AnEarlierBrokenCopyIsNeverOverwritten) {
    QuietStderr quiet;
    for (int round = 0; round < 3; ++round) {
        // Overwrites the fresh database of the round before, so each opening has to move a file
        // aside again. The rounds can fall within one second, yet all three copies must survive
        // under names of their own.
        WriteBytes(file_, "damage " + std::to_string(round));
        Store store(file_);
        ASSERT_TRUE(store.Persistent());
    }
    std::vector<std::string> contents;
    for (const fs::path& copy : BrokenCopies()) contents.push_back(ReadBytes(copy));
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"damage 0", "damage 1", "damage 2"}));
}

// Points the table at a page that does not exist, the way a damaged file shows up mid-run.
void DamageTableWhileOpen(const fs::path& file) {
    // Edits the schema over a second connection. writable_schema allows the UPDATE of
    // sqlite_schema, and the changed schema_version makes the open store read the schema again at
    // its next statement; without it the store could go on using the root page it remembers.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    const char* sql =
        "PRAGMA writable_schema=ON;"
        "UPDATE sqlite_schema SET rootpage = 99999 WHERE name = 'prefs';"
        "PRAGMA schema_version = 1000;";
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

TEST_F(StoreTest, DamageFoundDuringASetIsRecoveredAndTheSetRetried) {
    Store store(file_);
    store.SetInt("before", 1);
    DamageTableWhileOpen(file_);
    {
        QuietStderr quiet;
        LevelLines warnings(LogLevel::Warning);
        LevelLines errors(LogLevel::Error);
        // One call covers it all: the write meets the damage, the file is moved aside with one
        // warning, and the value goes into the fresh file, so no error is logged.
        store.SetInt("during", 2);
        EXPECT_EQ(warnings.Lines().size(), 1u);
        EXPECT_TRUE(errors.Lines().empty()) << errors.Lines().front();
    }
    EXPECT_TRUE(store.Persistent());
    EXPECT_EQ(BrokenCopies().size(), 1u);
    EXPECT_EQ(store.GetInt("during"), 2);
    // The old value went away with the damaged file; recovery starts empty and copies nothing
    // over.
    EXPECT_EQ(store.GetInt("before", -1), -1);
    Store reopened(file_);
    EXPECT_EQ(reopened.GetInt("during"), 2);
}

TEST_F(StoreTest, DamageFoundDuringAReadGivesTheDefaultAndAWorkingStore) {
    Store store(file_);
    store.SetInt("before", 1);
    DamageTableWhileOpen(file_);
    {
        QuietStderr quiet;
        LevelLines warnings(LogLevel::Warning);
        // A read has nothing to retry: the fresh store does not hold the key, so the caller's
        // default comes back.
        EXPECT_EQ(store.GetInt("before", -1), -1);
        EXPECT_EQ(warnings.Lines().size(), 1u);
    }
    EXPECT_EQ(BrokenCopies().size(), 1u);
    store.SetInt("after", 3);
    Store reopened(file_);
    EXPECT_EQ(reopened.GetInt("after"), 3);
}

struct Unwritable {
    const char* name;
    // Returns a store path that cannot be created under DIR.
    fs::path (*prepare)(const fs::path& dir);
};

// Three reasons why a file cannot be created: its folder is missing, its parent is no folder, or
// the folder refuses new entries.
const Unwritable kUnwritables[] = {
    {"MissingDirectory", [](const fs::path& dir) { return dir / "no such folder" / "prefs.sqlite"; }},
    {"ParentIsAFile",
     [](const fs::path& dir) {
         WriteBytes(dir / "a file", "x");
         return dir / "a file" / "prefs.sqlite";
     }},
    {"ReadOnlyDirectory",
     [](const fs::path& dir) {
         fs::create_directory(dir / "locked");
         // Read and search without write: the folder can be listed and entered, but nothing can be
         // created in it. Root ignores these bits, hence AsAPlayer below.
         fs::permissions(dir / "locked", fs::perms::owner_read | fs::perms::owner_exec);
         return dir / "locked" / "prefs.sqlite";
     }},
};

class StoreUnwritableTest : public StoreTest, public ::testing::WithParamInterface<Unwritable> {};

void FallsBackToMemory(const fs::path& file) {
    // Guards the test itself: if this user could create the file after all, the checks below would
    // prove nothing. Both conditions are needed, since in the ParentIsAFile case the parent is
    // writable but is not a folder.
    ASSERT_FALSE(::access(file.parent_path().c_str(), W_OK) == 0 && fs::is_directory(file.parent_path()))
        << "this user can write to " << file.parent_path() << " anyway";
    QuietStderr quiet;
    LevelLines warnings(LogLevel::Warning);
    Store store(file);
    EXPECT_FALSE(store.Persistent());
    EXPECT_EQ(store.File(), file);
    EXPECT_TRUE(warnings.Find({"[store] ", file.string(), "will not be saved"}).starts_with("[store] "));
    EXPECT_NE(store.Problem(), "");

    // Every write says it was not saved, and is kept for the run all the same.
    EXPECT_FALSE(store.SetInt("i", 1));
    EXPECT_FALSE(store.SetFloat("f", 2.5f));
    EXPECT_FALSE(store.SetString("s", "three"));
    // Set and then removed in memory: both calls return false because nothing was saved, yet the
    // key is gone and All() counts the other three.
    EXPECT_FALSE(store.SetInt("gone", 4));
    EXPECT_FALSE(store.Remove("gone"));
    EXPECT_EQ(store.GetInt("i"), 1);
    EXPECT_EQ(store.GetFloat("f"), 2.5f);
    EXPECT_EQ(store.GetString("s"), "three");
    EXPECT_FALSE(store.Has("gone"));
    EXPECT_EQ(store.All().size(), 3u);
    EXPECT_FALSE(store.Clear());
    EXPECT_TRUE(store.All().empty());
    EXPECT_FALSE(fs::exists(file));
}

TEST_P(StoreUnwritableTest, FallsBackToMemoryAndSaysSo) {
    // Prepared before AsAPlayer runs, so that what it creates is handed to the player together
    // with the folder.
    const fs::path file = GetParam().prepare(dir_);
    AsAPlayer(dir_, [&] { FallsBackToMemory(file); });
}


// A process killed outright in the middle of its sets keeps every set it saw return: a child sets
// one key after another and reports each on a pipe once the call is back; it is killed at a
// random moment, and every value it reported must be in the store when it is opened again.
TEST_F(StoreTest, EverySetAcknowledgedBeforeAKillSurvivesIt) {
    // The fixed seed repeats the same delays; where the kill lands among the sets still varies
    // with the machine's speed.
    std::mt19937 random(12345);
    // The number the coming round starts from, so the rounds use new keys instead of going over
    // acknowledged ones.
    int next = 0;
    std::vector<int> acknowledged;
    for (int round = 0; round < 6; ++round) {
        int pipeEnds[2];
        ASSERT_EQ(::pipe(pipeEnds), 0);
        const pid_t child = ::fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            ::close(pipeEnds[0]);
            Store own(file_);
            // Has no end of its own: the child goes on until it is killed or a report cannot be
            // written.
            for (int i = next;; ++i) {
                own.SetInt("set." + std::to_string(i), i);
                // Sent after SetInt has returned, so a number on the pipe means that set was
                // finished. Writes this small are atomic on a pipe, so the kill cannot leave half
                // a number.
                if (::write(pipeEnds[1], &i, sizeof i) != sizeof i) ::_exit(2);
            }
        }
        ::close(pipeEnds[1]);
        // Between 20 and 219 ms.
        std::this_thread::sleep_for(std::chrono::milliseconds(20 + random() % 200));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // The child must have died of the kill; an exit by itself would mean its report failed.
        ASSERT_TRUE(WIFSIGNALED(status));
        // Reports still in the pipe outlive the child. As the parent has closed its own write end,
        // read() returns 0 once they are used up, and the loop ends.
        int value = 0;
        while (::read(pipeEnds[0], &value, sizeof value) == sizeof value) acknowledged.push_back(value);
        ::close(pipeEnds[0]);
        // The kill may fall between a set and its report. If 41 was the last number reported, 42
        // may already be stored; the next round then sets it to 42 again, which changes nothing.
        if (!acknowledged.empty()) next = acknowledged.back() + 1;

        Store reopened(file_);
        ASSERT_TRUE(reopened.Persistent());
        // Checks the numbers of all rounds so far, so a later kill or reopening must not lose what
        // an earlier round had saved.
        for (int i : acknowledged) ASSERT_EQ(reopened.GetInt("set." + std::to_string(i), -1), i) << "round " << round;
    }
    // Keeps the test from passing on nothing: six rounds have to bring more than one report each
    // on average.
    EXPECT_GT(acknowledged.size(), 6u);
}

INSTANTIATE_TEST_SUITE_P(Places, StoreUnwritableTest, ::testing::ValuesIn(kUnwritables),
                         [](const ::testing::TestParamInfo<Unwritable>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
