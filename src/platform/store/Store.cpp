// Each row keeps its type in its own column rather than relying on SQLite's storage class, because
// SQLite turns a bound NaN into NULL and the type must survive that.
#include "platform/store/Store.h"

#include "platform/core/Log.h"

#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <ctime>
#include <mutex>
#include <pthread.h>
#include <thread>
#include <limits>
#include <system_error>

namespace engine {
namespace {

// Long enough to ride out another process's commit, short enough that a stuck one does not freeze
// the game for long.
constexpr int kBusyTimeoutMs = 2000;

// How long a committed set may wait in the operating system's cache before it is on the disk.
constexpr auto kSyncEvery = std::chrono::seconds(1);

// Held by a syncing thread while it is inside SQLite, and by fork() while it copies the process:
// a child must never inherit SQLite's locks held by a thread it does not have.
std::mutex gCheckpointing;

void HoldCheckpointsOverFork() {
    static std::once_flag once;
    std::call_once(once, [] {
        ::pthread_atfork([] { gCheckpointing.lock(); }, [] { gCheckpointing.unlock(); },
                         [] { gCheckpointing.unlock(); });
    });
}

constexpr const char* kTypeInt = "int";
constexpr const char* kTypeFloat = "float";
constexpr const char* kTypeString = "string";

constexpr const char* kSideFileSuffixes[] = {"-wal", "-shm", "-journal"};

struct Finalize {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, Finalize>;

// The message has to be taken before the statement is reset, which rewrites the connection's error.
struct Outcome {
    int rc = SQLITE_OK;
    std::string message;
    bool Ok() const { return rc == SQLITE_OK || rc == SQLITE_ROW || rc == SQLITE_DONE; }
};

Outcome Failure(sqlite3* db, int rc) { return {rc, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)}; }

bool IsDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// Resetting releases the statement's read snapshot; without it a later read would keep seeing the
// database as it was and miss other processes' commits. Clearing drops the SQLITE_STATIC pointers,
// which dangle once the call returns.
class ResetOnExit {
public:
    explicit ResetOnExit(sqlite3_stmt* statement) : statement_(statement) {}
    ~ResetOnExit() {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
    ResetOnExit(const ResetOnExit&) = delete;
    ResetOnExit& operator=(const ResetOnExit&) = delete;

private:
    sqlite3_stmt* statement_;
};

// An empty string_view may carry a null pointer, which SQLite would store as NULL instead of "".
int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    return sqlite3_bind_text64(statement, index, text.empty() ? "" : text.data(), text.size(), SQLITE_STATIC,
                               SQLITE_UTF8);
}

// Runs SQL that takes no parameters; FIRST receives column 0 of the first row when asked for.
Outcome RunSql(sqlite3* db, const char* sql, std::string* first = nullptr) {
    sqlite3_stmt* raw = nullptr;
    const int prepared = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    Statement statement(raw);
    if (prepared != SQLITE_OK) return Failure(db, prepared);
    bool sawRow = false;
    for (;;) {
        const int rc = sqlite3_step(statement.get());
        if (rc == SQLITE_DONE) return {};
        if (rc != SQLITE_ROW) return Failure(db, rc);
        if (first && !sawRow) {
            const unsigned char* text = sqlite3_column_text(statement.get(), 0);
            *first = text ? reinterpret_cast<const char*>(text) : "";
        }
        sawRow = true;
    }
}

Outcome Prepare(sqlite3* db, const char* sql, Statement& out) {
    sqlite3_stmt* raw = nullptr;
    const int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    out.reset(raw);
    if (rc != SQLITE_OK) return Failure(db, rc);
    return {};
}

// Rows are written only by this class, but the file can be edited by hand or by a newer build;
// anything that does not fit its type column is treated as absent.
std::optional<StoreValue> ReadValue(sqlite3_stmt* statement, int typeColumn, int valueColumn) {
    const unsigned char* typeText = sqlite3_column_text(statement, typeColumn);
    const std::string_view type = typeText ? reinterpret_cast<const char*>(typeText) : "";
    const int storage = sqlite3_column_type(statement, valueColumn);
    if (type == kTypeInt && storage == SQLITE_INTEGER) {
        const sqlite3_int64 value = sqlite3_column_int64(statement, valueColumn);
        if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return std::nullopt;
        return StoreValue(static_cast<int>(value));
    }
    if (type == kTypeFloat && storage == SQLITE_NULL) return StoreValue(std::numeric_limits<float>::quiet_NaN());
    if (type == kTypeFloat && storage == SQLITE_FLOAT) {
        const double value = sqlite3_column_double(statement, valueColumn);
        // Narrowing a finite double beyond float's range is undefined behaviour.
        if (std::isfinite(value) && std::fabs(value) > std::numeric_limits<float>::max()) return std::nullopt;
        return StoreValue(static_cast<float>(value));
    }
    if (type == kTypeString && storage == SQLITE_TEXT) {
        const unsigned char* text = sqlite3_column_text(statement, valueColumn);
        const int size = sqlite3_column_bytes(statement, valueColumn);
        return StoreValue(std::string(text ? reinterpret_cast<const char*>(text) : "", static_cast<std::size_t>(size)));
    }
    return std::nullopt;
}

std::string UtcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &parts);
    return text;
}

bool Exists(const std::filesystem::path& path) {
    std::error_code ignored;
    return std::filesystem::exists(std::filesystem::symlink_status(path, ignored));
}

bool HasNoBytes(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error) && std::filesystem::file_size(path, error) == 0 && !error;
}

// A new in-memory connection holding SOURCE's settings, or null when it cannot be made. The rows are
// copied rather than the pages: a page copy keeps the source's header, and with it the read-only
// mark a damaged or foreign file can carry, which would refuse the very sets the run must keep in
// memory. Rows that do not fit the table are left out; a source without the table gives none.
sqlite3* CopyIntoMemory(sqlite3* source) {
    sqlite3* memory = nullptr;
    if (sqlite3_open_v2(":memory:", &memory, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK ||
        !RunSql(memory, "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) WITHOUT ROWID").Ok()) {
        sqlite3_close(memory);
        return nullptr;
    }
    sqlite3_stmt* read = nullptr;
    sqlite3_stmt* write = nullptr;
    if (sqlite3_prepare_v2(source, "SELECT key, type, value FROM prefs", -1, &read, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(memory, "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)", -1, &write,
                           nullptr) == SQLITE_OK) {
        while (sqlite3_step(read) == SQLITE_ROW) {
            for (int i = 0; i < 3; ++i) sqlite3_bind_value(write, i + 1, sqlite3_column_value(read, i));
            sqlite3_step(write);
            sqlite3_reset(write);
        }
    }
    sqlite3_finalize(read);
    sqlite3_finalize(write);
    return memory;
}

// A name free for the file and every side file, so no earlier broken copy is overwritten.
std::filesystem::path BrokenName(const std::filesystem::path& file) {
    const std::filesystem::path base = std::filesystem::path(file) += ".broken-" + UtcStamp();
    for (int attempt = 0;; ++attempt) {
        std::filesystem::path candidate = base;
        if (attempt > 0) candidate += "-" + std::to_string(attempt);
        bool taken = Exists(candidate);
        for (const char* suffix : kSideFileSuffixes) {
            taken = taken || Exists(std::filesystem::path(candidate) += suffix);
        }
        if (!taken) return candidate;
    }
}

}  // namespace

struct Store::Impl {
    explicit Impl(std::filesystem::path path) : file(std::move(path)) {}
    ~Impl() {
        StopSyncer();
        Close();  // the last connection's close checkpoints the log onto the disk
    }
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    std::filesystem::path file;
    sqlite3* db = nullptr;
    bool persistent = false;
    std::string problem;  // why writes do not reach the file; "" while they do
    Statement setStatement;
    Statement getStatement;
    Statement hasStatement;
    Statement removeStatement;
    Statement clearStatement;
    Statement allStatement;

    // A commit in WAL mode with synchronous=NORMAL is in the operating system once the call
    // returns, so a crash of the process loses nothing; a power loss can take only what is not
    // yet on the disk and never damages the file. This thread puts it there (a checkpoint, which
    // syncs the log and the database) at most a second after a set, so no set waits for the disk.
    std::thread syncer;
    std::mutex syncMutex;
    std::condition_variable syncWake;
    bool stopping = false;
    std::atomic<std::uint64_t> written{0};

    void StartSyncer() {
        HoldCheckpointsOverFork();
        syncer = std::thread([this] {
            std::uint64_t synced = 0;
            std::unique_lock lock(syncMutex);
            while (!stopping) {
                syncWake.wait_for(lock, kSyncEvery, [this] { return stopping; });
                const std::uint64_t now = written.load();
                if (now == synced) continue;
                lock.unlock();
                Checkpoint();
                synced = now;
                lock.lock();
            }
        });
    }

    void StopSyncer() {
        if (!syncer.joinable()) return;
        {
            std::lock_guard lock(syncMutex);
            stopping = true;
        }
        syncWake.notify_all();
        syncer.join();
    }

    // On a connection of its own: the main one belongs to the main thread.
    void Checkpoint() const {
        std::lock_guard held(gCheckpointing);
        sqlite3* own = nullptr;
        if (sqlite3_open_v2(file.c_str(), &own, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) == SQLITE_OK) {
            sqlite3_busy_timeout(own, kBusyTimeoutMs);
            sqlite3_wal_checkpoint_v2(own, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        }
        sqlite3_close(own);
    }

    void Open() {
        // SQLite takes a file of no bytes for a new database; only a log beside it could hold sets.
        const bool empty = HasNoBytes(file) && (!Exists(std::filesystem::path(file) += "-wal") ||
                                                HasNoBytes(std::filesystem::path(file) += "-wal"));
        const Outcome opened = OpenFile();
        if (opened.Ok()) {
            if (empty) {
                Log::Info("[store] ", file.string(), " has no bytes; started a new store in it");
            } else {
                Log::Info("[store] opened ", file.string());
            }
            return;
        }
        if (IsDamage(opened.rc)) {
            MoveAsideAndReopen(opened.message);
            return;
        }
        OpenInMemory(opened.message);
    }

    Outcome OpenFile() {
        Close();
        const int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK) {
            Outcome failed = Failure(db, rc);
            Close();
            return failed;
        }
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, kBusyTimeoutMs);

        // Checked before anything is written, so a damaged file is moved aside exactly as found.
        std::string check;
        Outcome step = RunSql(db, "PRAGMA quick_check", &check);
        // quick_check can report hundreds of problems; the first one is enough for the log.
        if (step.Ok() && check != "ok") step = {SQLITE_CORRUPT, "quick_check: " + check.substr(0, check.find('\n'))};
        if (step.Ok() && sqlite3_db_readonly(db, "main") == 1) step = {SQLITE_READONLY, "the file is read-only"};
        std::string mode;
        if (step.Ok()) step = RunSql(db, "PRAGMA journal_mode=WAL", &mode);
        if (step.Ok() && mode != "wal") {
            Log::Warning("[store] ", file.string(), " stays in journal mode '", mode,
                         "'; another process may have to wait for it");
        }
        if (step.Ok()) step = Setup();
        // Checkpoints are the syncer's, off the main thread.
        if (step.Ok()) step = RunSql(db, "PRAGMA wal_autocheckpoint=0");
        if (!step.Ok()) {
            Close();
            return step;
        }
        persistent = true;
        return {};
    }

    // The run goes on with what the file held when it can still be read (a read-only file), so
    // the player keeps their progress on screen even though nothing new is saved.
    void OpenInMemory(const std::string& reason, bool keepWhatIsThere = true) {
        Close();
        sqlite3* reader = nullptr;
        if (keepWhatIsThere && Exists(file) && sqlite3_open_v2(file.c_str(), &reader, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_busy_timeout(reader, kBusyTimeoutMs);
            db = CopyIntoMemory(reader);
        }
        sqlite3_close(reader);
        GoOnInMemory(reason);
    }

    // DB is the in-memory copy to go on with, or null for an empty one.
    void GoOnInMemory(const std::string& reason) {
        problem = reason;
        Log::Warning("[store] cannot keep progress in ", file.string(), " (", reason,
                     "); progress will not be saved this run");
        Outcome step = db ? Setup() : Outcome{SQLITE_CANTOPEN, ""};
        if (!step.Ok()) {
            // A copy whose table does not fit (a file edited by hand) is no use: start empty.
            Close();
            const int rc = sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
            step = rc == SQLITE_OK ? Setup() : Failure(db, rc);
        }
        if (!step.Ok()) {
            Log::Error("[store] cannot open an in-memory store either: ", step.message);
            Close();
        }
    }

    // A write the file refused: the run keeps everything the file held, in memory.
    void LeaveTheFile(const std::string& reason) {
        sqlite3* copy = db ? CopyIntoMemory(db) : nullptr;
        Close();
        db = copy;
        GoOnInMemory(reason);
    }

    Outcome Setup() {
        Outcome step = RunSql(db, "PRAGMA synchronous=NORMAL");
        if (step.Ok()) {
            step = RunSql(db,
                          "CREATE TABLE IF NOT EXISTS prefs ("
                          "key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) WITHOUT ROWID");
        }
        if (step.Ok()) {
            step = Prepare(db, "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)", setStatement);
        }
        if (step.Ok()) step = Prepare(db, "SELECT type, value FROM prefs WHERE key = ?1", getStatement);
        if (step.Ok()) step = Prepare(db, "SELECT 1 FROM prefs WHERE key = ?1", hasStatement);
        if (step.Ok()) step = Prepare(db, "DELETE FROM prefs WHERE key = ?1", removeStatement);
        if (step.Ok()) step = Prepare(db, "DELETE FROM prefs", clearStatement);
        if (step.Ok()) step = Prepare(db, "SELECT key, type, value FROM prefs ORDER BY key", allStatement);
        return step;
    }

    void Close() {
        // Statements first: sqlite3_close refuses a connection with live statements.
        setStatement.reset();
        getStatement.reset();
        hasStatement.reset();
        removeStatement.reset();
        clearStatement.reset();
        allStatement.reset();
        if (db) sqlite3_close(db);
        db = nullptr;
        persistent = false;
    }

    void MoveAsideAndReopen(const std::string& reason) {
        Close();
        const std::filesystem::path broken = BrokenName(file);
        std::error_code error;
        std::filesystem::rename(file, broken, error);
        if (error) {
            OpenInMemory(file.string() + " is damaged (" + reason + ") and cannot be moved aside: " + error.message(),
                         false);
            return;
        }
        // Stale side files belong to the damaged file; left in place they could be replayed into the
        // fresh one.
        for (const char* suffix : kSideFileSuffixes) {
            const std::filesystem::path side = std::filesystem::path(file) += suffix;
            if (!Exists(side)) continue;
            std::filesystem::rename(side, std::filesystem::path(broken) += suffix, error);
            if (error) std::filesystem::remove(side, error);
        }
        Log::Warning("[store] ", file.string(), " is damaged (", reason, "); moved it to ", broken.string(),
                     " and started an empty store");
        const Outcome reopened = OpenFile();
        if (!reopened.Ok()) OpenInMemory(reopened.message);
    }

    // OPERATION must look its statement up again on every call: recovery replaces them. KEY is only
    // for the log; operations on the whole table have none.
    // Returns whether the operation is in the file (reads: whether it worked).
    template <typename Operation>
    bool Run(std::string_view what, std::optional<std::string_view> key, Operation operation) {
        const bool writes = what == "set" || what == "remove" || what == "clear the store";
        const auto attempt = [&] { return db ? operation() : Outcome{SQLITE_MISUSE, "the store is not open"}; };
        Outcome outcome = attempt();
        if (IsDamage(outcome.rc) && persistent) {
            MoveAsideAndReopen(outcome.message);
            outcome = attempt();
        }
        if (outcome.Ok()) {
            if (!writes) return true;
            if (persistent) written.fetch_add(1, std::memory_order_relaxed);
            return persistent;
        }
        if (key) {
            Log::Error("[store] cannot ", what, " '", *key, "': ", outcome.message);
        } else {
            Log::Error("[store] cannot ", what, ": ", outcome.message);
        }
        if (writes && persistent) {
            // The value is still the player's for this run: kept in memory with everything else.
            LeaveTheFile(outcome.message);
            attempt();
        }
        return false;
    }

    bool Set(std::string_view key, const char* type, auto bindValue) {
        return Run("set", key, [&]() -> Outcome {
            sqlite3_stmt* statement = setStatement.get();
            ResetOnExit reset(statement);
            int rc = BindText(statement, 1, key);
            if (rc == SQLITE_OK) rc = sqlite3_bind_text(statement, 2, type, -1, SQLITE_STATIC);
            if (rc == SQLITE_OK) rc = bindValue(statement, 3);
            if (rc == SQLITE_OK) rc = sqlite3_step(statement);
            if (rc != SQLITE_DONE) return Failure(db, rc);
            return {};
        });
    }

    // For statements whose rows matter only by being there (or are none at all).
    bool RunKeyed(std::string_view what, std::optional<std::string_view> key, const Statement& which,
                  bool* sawRow = nullptr) {
        return Run(what, key, [&]() -> Outcome {
            if (sawRow) *sawRow = false;
            sqlite3_stmt* statement = which.get();
            ResetOnExit reset(statement);
            int rc = key ? BindText(statement, 1, *key) : SQLITE_OK;
            if (rc == SQLITE_OK) rc = sqlite3_step(statement);
            if (rc == SQLITE_ROW && sawRow) *sawRow = true;
            if (rc != SQLITE_ROW && rc != SQLITE_DONE) return Failure(db, rc);
            return {};
        });
    }
};

Store::Store(const std::filesystem::path& file) : file_(file), impl_(std::make_unique<Impl>(file)) {
    impl_->Open();
    if (impl_->persistent) impl_->StartSyncer();
}

Store::~Store() = default;

bool Store::SetInt(std::string_view key, int value) {
    return impl_->Set(key, kTypeInt, [value](sqlite3_stmt* s, int index) { return sqlite3_bind_int(s, index, value); });
}

bool Store::SetFloat(std::string_view key, float value) {
    return impl_->Set(key, kTypeFloat, [value](sqlite3_stmt* s, int index) { return sqlite3_bind_double(s, index, value); });
}

bool Store::SetString(std::string_view key, std::string_view value) {
    return impl_->Set(key, kTypeString, [value](sqlite3_stmt* s, int index) { return BindText(s, index, value); });
}

int Store::GetInt(std::string_view key, int fallback) const {
    const std::optional<StoreValue> value = Get(key);
    const int* typed = value ? std::get_if<int>(&*value) : nullptr;
    return typed ? *typed : fallback;
}

float Store::GetFloat(std::string_view key, float fallback) const {
    const std::optional<StoreValue> value = Get(key);
    const float* typed = value ? std::get_if<float>(&*value) : nullptr;
    return typed ? *typed : fallback;
}

std::string Store::GetString(std::string_view key, std::string_view fallback) const {
    std::optional<StoreValue> value = Get(key);
    std::string* typed = value ? std::get_if<std::string>(&*value) : nullptr;
    return typed ? std::move(*typed) : std::string(fallback);
}

std::optional<StoreValue> Store::Get(std::string_view key) const {
    std::optional<StoreValue> value;
    Impl& impl = *impl_;
    impl.Run("read", key, [&]() -> Outcome {
        value.reset();
        sqlite3_stmt* statement = impl.getStatement.get();
        ResetOnExit reset(statement);
        int rc = BindText(statement, 1, key);
        if (rc == SQLITE_OK) rc = sqlite3_step(statement);
        if (rc == SQLITE_DONE) return {};
        if (rc != SQLITE_ROW) return Failure(impl.db, rc);
        value = ReadValue(statement, 0, 1);
        if (!value) Log::Warning("[store] ignoring '", key, "': its stored value does not match its type");
        return {};
    });
    return value;
}

std::vector<std::pair<std::string, StoreValue>> Store::All() const {
    std::vector<std::pair<std::string, StoreValue>> entries;
    Impl& impl = *impl_;
    impl.Run("list the keys", std::nullopt, [&]() -> Outcome {
        entries.clear();
        sqlite3_stmt* statement = impl.allStatement.get();
        ResetOnExit reset(statement);
        for (;;) {
            const int rc = sqlite3_step(statement);
            if (rc == SQLITE_DONE) return {};
            if (rc != SQLITE_ROW) return Failure(impl.db, rc);
            const unsigned char* key = sqlite3_column_text(statement, 0);
            const int keySize = sqlite3_column_bytes(statement, 0);
            std::string keyText(key ? reinterpret_cast<const char*>(key) : "", static_cast<std::size_t>(keySize));
            std::optional<StoreValue> value = ReadValue(statement, 1, 2);
            if (!value) {
                Log::Warning("[store] ignoring '", keyText, "': its stored value does not match its type");
                continue;
            }
            entries.emplace_back(std::move(keyText), std::move(*value));
        }
    });
    return entries;
}

bool Store::Has(std::string_view key) const {
    bool found = false;
    impl_->RunKeyed("look up", key, impl_->hasStatement, &found);
    return found;
}

bool Store::Remove(std::string_view key) { return impl_->RunKeyed("remove", key, impl_->removeStatement); }

bool Store::Clear() { return impl_->RunKeyed("clear the store", std::nullopt, impl_->clearStatement); }

bool Store::Persistent() const { return impl_->persistent; }

const std::string& Store::Problem() const { return impl_->problem; }

}  // namespace engine
