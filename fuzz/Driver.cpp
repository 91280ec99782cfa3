// A small mutation driver for the fuzz targets where libFuzzer is not at hand (GCC builds, the
// sanitizer build in CI). It takes the same target (LLVMFuzzerTestOneInput) and a subset of
// libFuzzer's command line:
//
//   fuzz_NAME [-max_total_time=S] [-seed=N] [-dict=FILE] [-timeout=S] [-artifact_prefix=P] DIR...
//
// Every file in the DIRs runs first, once; with -max_total_time it then mutates them (bit flips,
// bytes set, inserted and removed, ranges copied, two inputs spliced, dictionary words put in)
// until the time is up. It is blind: no coverage guides it, so its corpora are kept varied by
// hand. An input that crashes, aborts or hangs is written to P + "crash-<hash>" before the
// process dies, and the driver's exit status is not 0.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#define WASHTOWN_DRIVER_SANITIZED 1
#endif

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

using Bytes = std::vector<std::uint8_t>;

// The input running now, for the handlers that save it when the process dies.
const Bytes* gCurrent = nullptr;
char gArtifactPrefix[4096] = "./";

std::uint64_t Hash(const Bytes& bytes) {
    std::uint64_t h = 1469598103934665603ull;
    for (std::uint8_t b : bytes) h = (h ^ b) * 1099511628211ull;
    return h;
}

// Signal-safe: no allocation, only write(2).
void SaveCurrent(const char* what) {
    if (!gCurrent) return;
    char path[4200];
    std::uint64_t h = Hash(*gCurrent);
    char hex[17];
    for (int i = 15; i >= 0; --i, h >>= 4) hex[i] = "0123456789abcdef"[h & 15];
    hex[16] = 0;
    std::size_t n = 0;
    for (const char* p : {static_cast<const char*>(gArtifactPrefix), what, "-", static_cast<const char*>(hex)}) {
        while (*p && n + 1 < sizeof path) path[n++] = *p++;
    }
    path[n] = 0;
    const int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
        if (!gCurrent->empty() && write(fd, gCurrent->data(), gCurrent->size()) < 0) {}
        close(fd);
    }
    const char* lead = "fuzz: the input is in ";
    if (write(2, lead, std::strlen(lead)) < 0 || write(2, path, n) < 0 || write(2, "\n", 1) < 0) {}
}

void OnFatalSignal(int signal) {
    SaveCurrent(signal == SIGALRM ? "timeout" : "crash");
    std::signal(signal, SIG_DFL);
    if (signal == SIGALRM) _exit(70);
    std::raise(signal);
}

#ifdef WASHTOWN_DRIVER_SANITIZED
void OnSanitizerDeath() { SaveCurrent("crash"); }
#endif

Bytes ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// libFuzzer's dictionary format: one "word" a line, with \\, \" and \xNN escapes; # comments.
std::vector<Bytes> ReadDictionary(const std::filesystem::path& file) {
    std::vector<Bytes> words;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        const auto open = line.find('"');
        const auto close = line.rfind('"');
        if (line.empty() || line[0] == '#' || open == std::string::npos || close <= open) continue;
        Bytes word;
        for (std::size_t i = open + 1; i < close; ++i) {
            if (line[i] == '\\' && i + 1 < close) {
                if (line[i + 1] == 'x' && i + 3 < close) {
                    word.push_back(static_cast<std::uint8_t>(std::stoi(line.substr(i + 2, 2), nullptr, 16)));
                    i += 3;
                } else {
                    word.push_back(static_cast<std::uint8_t>(line[++i]));
                }
            } else {
                word.push_back(static_cast<std::uint8_t>(line[i]));
            }
        }
        if (!word.empty()) words.push_back(std::move(word));
    }
    return words;
}

class Mutator {
public:
    Mutator(std::uint64_t seed, std::vector<Bytes> words) : random_(seed), words_(std::move(words)) {}

    Bytes Mutate(const std::vector<Bytes>& corpus) {
        Bytes input = corpus[Below(corpus.size())];
        for (std::size_t i = 0, n = 1 + Below(6); i < n; ++i) Once(input, corpus);
        if (input.size() > kMaxSize) input.resize(kMaxSize);
        return input;
    }

private:
    static constexpr std::size_t kMaxSize = 1 << 16;

    std::size_t Below(std::size_t n) { return n == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, n - 1)(random_); }
    std::uint8_t Byte() { return static_cast<std::uint8_t>(Below(256)); }

    void Once(Bytes& b, const std::vector<Bytes>& corpus) {
        switch (Below(b.empty() ? 2 : 8)) {
            case 0: b.insert(b.begin() + Below(b.size() + 1), Byte()); break;
            case 1: {  // a dictionary word, or bytes that often matter
                static const Bytes kSpecial[] = {{0}, {0xff}, {0x7f}, {0x80}, {'-'}, {'9', '9', '9', '9', '9', '9', '9', '9', '9', '9'}};
                const Bytes& word = !words_.empty() && Below(4) ? words_[Below(words_.size())] : kSpecial[Below(std::size(kSpecial))];
                const std::size_t at = Below(b.size() + 1);
                if (!b.empty() && Below(2)) {  // over what is there
                    const std::size_t end = std::min(b.size(), at + word.size());
                    b.erase(b.begin() + std::min(at, b.size()), b.begin() + end);
                }
                b.insert(b.begin() + std::min(at, b.size()), word.begin(), word.end());
                break;
            }
            case 2: b[Below(b.size())] ^= static_cast<std::uint8_t>(1u << Below(8)); break;
            case 3: b[Below(b.size())] = Byte(); break;
            case 4: {  // remove a range
                const std::size_t at = Below(b.size());
                b.erase(b.begin() + at, b.begin() + at + 1 + Below(std::min<std::size_t>(b.size() - at, 64)));
                break;
            }
            case 5: {  // copy a range elsewhere
                const std::size_t at = Below(b.size());
                const Bytes piece(b.begin() + at, b.begin() + at + 1 + Below(std::min<std::size_t>(b.size() - at, 64)));
                b.insert(b.begin() + Below(b.size() + 1), piece.begin(), piece.end());
                break;
            }
            case 6: {  // splice: the head of this input, the tail of another
                const Bytes& other = corpus[Below(corpus.size())];
                if (other.empty()) break;
                b.resize(Below(b.size() + 1));
                b.insert(b.end(), other.begin() + Below(other.size()), other.end());
                break;
            }
            default: {  // a digit moved up or down, where text has numbers
                const std::size_t at = Below(b.size());
                if (b[at] >= '0' && b[at] <= '9') b[at] = static_cast<std::uint8_t>('0' + Below(10));
                else b[at] = static_cast<std::uint8_t>(b[at] + 1);
                break;
            }
        }
    }

    std::mt19937_64 random_;
    std::vector<Bytes> words_;
};

bool Option(const std::string& arg, const char* name, std::string& value) {
    const std::string prefix = std::string("-") + name + "=";
    if (arg.rfind(prefix, 0) != 0) return false;
    value = arg.substr(prefix.size());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
    double seconds = 0;
    std::uint64_t seed = 1;
    unsigned timeout = 20;
    std::vector<Bytes> words;
    std::vector<std::filesystem::path> folders;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        std::string value;
        if (Option(arg, "max_total_time", value)) {
            seconds = std::atof(value.c_str());
        } else if (Option(arg, "seed", value)) {
            seed = std::strtoull(value.c_str(), nullptr, 10);
        } else if (Option(arg, "timeout", value)) {
            timeout = static_cast<unsigned>(std::strtoul(value.c_str(), nullptr, 10));
        } else if (Option(arg, "dict", value)) {
            words = ReadDictionary(value);
        } else if (Option(arg, "artifact_prefix", value)) {
            std::snprintf(gArtifactPrefix, sizeof gArtifactPrefix, "%s", value.c_str());
        } else if (Option(arg, "runs", value)) {
            // libFuzzer's -runs=0 (the corpus once) is what this driver does without a time.
        } else if (!arg.empty() && arg[0] == '-') {
            std::fprintf(stderr, "fuzz: unknown option %s\n", arg.c_str());
            return 2;
        } else {
            folders.emplace_back(arg);
        }
    }
    for (int signal : {SIGSEGV, SIGABRT, SIGFPE, SIGBUS, SIGILL, SIGALRM}) std::signal(signal, OnFatalSignal);
#ifdef WASHTOWN_DRIVER_SANITIZED
    __sanitizer_set_death_callback(OnSanitizerDeath);
#endif

    std::vector<Bytes> corpus;
    std::vector<std::filesystem::path> files;
    for (const auto& folder : folders) {
        std::error_code error;
        if (std::filesystem::is_regular_file(folder, error)) {
            files.push_back(folder);
            continue;
        }
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error)) {
            if (entry.is_regular_file()) files.push_back(entry.path());
        }
        if (error) {
            std::fprintf(stderr, "fuzz: cannot read %s: %s\n", folder.string().c_str(), error.message().c_str());
            return 2;
        }
    }
    std::sort(files.begin(), files.end());
    const auto run = [&](const Bytes& input) {
        gCurrent = &input;
        alarm(timeout);
        LLVMFuzzerTestOneInput(input.data(), input.size());
        alarm(0);
        gCurrent = nullptr;
    };
    for (const auto& file : files) {
        corpus.push_back(ReadFile(file));
        run(corpus.back());
    }
    std::printf("fuzz: %zu corpus inputs passed\n", corpus.size());
    if (seconds <= 0) return 0;
    if (corpus.empty()) corpus.emplace_back();

    Mutator mutator(seed, std::move(words));
    using Clock = std::chrono::steady_clock;
    const auto begun = Clock::now();
    const auto end = begun + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    std::uint64_t execs = 0;
    while (Clock::now() < end) {
        for (int i = 0; i < 16; ++i, ++execs) run(mutator.Mutate(corpus));
    }
    const double took = std::chrono::duration<double>(Clock::now() - begun).count();
    std::printf("fuzz: %llu mutated inputs in %.0f s, %.0f a second, seed %llu: no crash\n",
                static_cast<unsigned long long>(execs), took, double(execs) / took, static_cast<unsigned long long>(seed));
    return 0;
}
