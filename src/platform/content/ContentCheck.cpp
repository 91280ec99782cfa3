// A content folder's fingerprint, and the record of the last one that passed every check: a start
// that finds its folder unchanged since then skips the scenes' trial builds.
#include "platform/content/ContentParts.h"

#include <nettle/sha2.h>

#include <cstdio>
#include <cstring>
#include <elf.h>
#include <fstream>
#include <link.h>
#include <sstream>
#include <system_error>

namespace engine::content {
namespace {

// The GNU build id of the running program: the linker's digest of everything it linked, so it
// changes with any change to the code that checks the content.
std::string ProgramBuildId() {
    struct Found {
        std::string id;
        bool first = true;
    } found;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) {
            auto& out = *static_cast<Found*>(data);
            if (!out.first) return 1;
            out.first = false;  // the program itself comes first
            for (int i = 0; i < info->dlpi_phnum; ++i) {
                const ElfW(Phdr)& header = info->dlpi_phdr[i];
                if (header.p_type != PT_NOTE) continue;
                const auto* at = reinterpret_cast<const unsigned char*>(info->dlpi_addr + header.p_vaddr);
                const unsigned char* end = at + header.p_memsz;
                while (at + sizeof(ElfW(Nhdr)) <= end) {
                    ElfW(Nhdr) note;
                    std::memcpy(&note, at, sizeof note);
                    const unsigned char* name = at + sizeof note;
                    const unsigned char* desc = name + ((note.n_namesz + 3) & ~3u);
                    const unsigned char* next = desc + ((note.n_descsz + 3) & ~3u);
                    if (next > end) break;
                    if (note.n_type == NT_GNU_BUILD_ID && note.n_namesz == 4 && std::memcmp(name, "GNU", 4) == 0) {
                        out.id.assign(reinterpret_cast<const char*>(desc), note.n_descsz);
                        return 1;
                    }
                    at = next;
                }
            }
            return 1;
        },
        &found);
    return found.id;
}

// SHA-256 on nettle: a small library with no set-up, where OpenSSL's crypto library cost every
// start of the program its ~20,000 relocations for this one digest.
class Digest {
public:
    Digest() { sha256_init(&context_); }
    void Add(std::string_view bytes) {
        // The length first, so that no two lists of pieces run together into the same bytes.
        const std::uint64_t size = bytes.size();
        sha256_update(&context_, sizeof size, reinterpret_cast<const std::uint8_t*>(&size));
        sha256_update(&context_, bytes.size(), reinterpret_cast<const std::uint8_t*>(bytes.data()));
    }
    std::string Hex() {
        std::uint8_t out[SHA256_DIGEST_SIZE];
        sha256_digest(&context_, SHA256_DIGEST_SIZE, out);
        std::string hex;
        for (const std::uint8_t byte : out) {
            char two[3];
            std::snprintf(two, sizeof two, "%02x", byte);
            hex += two;
        }
        return hex;
    }

private:
    sha256_ctx context_;
};

}  // namespace

std::string Fingerprint(const ContentFiles& files) {
    static const std::string buildId = ProgramBuildId();
    if (buildId.empty()) return {};
    Digest digest;
    digest.Add("washtown content check 1");
    digest.Add(buildId);
    digest.Add(files.root.generic_string());
    for (const auto& [rel, text] : files.texts) {
        digest.Add(rel);
        digest.Add(text);
    }
    for (const std::string& rel : files.binaries) {
        std::ifstream in(files.root / rel, std::ios::binary);
        if (!in) return {};
        std::ostringstream bytes;
        bytes << in.rdbuf();
        if (in.bad()) return {};
        digest.Add(rel);
        digest.Add(bytes.view());
    }
    return digest.Hex();
}

std::string ReadFingerprint(const std::filesystem::path& record) {
    std::ifstream in(record);
    std::string line;
    if (!in || !std::getline(in, line)) return {};
    return line;
}

bool WriteFingerprint(const std::filesystem::path& record, const std::string& fingerprint) {
    // Written beside and renamed over, so that a record is whole or absent, never half a line.
    std::filesystem::path part = record;
    part += ".part";
    {
        std::ofstream out(part, std::ios::trunc);
        out << fingerprint << "\n";
        if (!out.flush()) return false;
    }
    std::error_code error;
    std::filesystem::rename(part, record, error);
    if (!error) return true;
    std::filesystem::remove(part, error);
    return false;
}

}  // namespace engine::content
