#include "base/ReplaceFile.h"

#include <cstdio>
#include <memory>
#include <string>
#include <system_error>

#if !defined(_WIN32)
#include <unistd.h>
#endif
#if defined(__linux__)
#include <fcntl.h>
#endif

namespace vortan {
namespace {

using FilePtr = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// A new file beside Path that did not exist before ("x" never opens an existing file, so a
// file of the user's that happens to carry the name is left alone).
FilePtr CreateBeside(const std::filesystem::path& Path, std::filesystem::path& Temp) {
    for (int N = 0; N < 100; ++N) {
        Temp = Path;
        Temp += N == 0 ? std::string(".tmp") : ".tmp" + std::to_string(N);
        FilePtr F(std::fopen(Temp.string().c_str(), "wbx"), &std::fclose);
        if (F) return F;
        std::error_code Ec;
        if (!std::filesystem::exists(Temp, Ec)) break; // not a name clash: the folder refuses
    }
    return FilePtr(nullptr, &std::fclose);
}

// Starts the disk writing of what was written so far, every few megabytes, so that the final
// sync of a large file waits for little more than its last piece.
class EarlyWriteback {
  public:
    explicit EarlyWriteback(std::FILE* F) : F(F) {}
    void Wrote([[maybe_unused]] std::size_t Bytes) {
#if defined(__linux__)
        Pending += Bytes;
        // Only what has left the stream's buffer can be written back.
        if (Pending < STEP || std::fflush(F) != 0) return;
        ::sync_file_range(::fileno(F), static_cast<off_t>(Started), static_cast<off_t>(Pending),
                          SYNC_FILE_RANGE_WRITE);
        Started += Pending;
        Pending = 0;
#endif
    }

  private:
    static constexpr std::size_t STEP = std::size_t{4} << 20;
    std::FILE* F;
    std::size_t Started = 0;
    std::size_t Pending = 0;
};

bool WriteDurably(FilePtr F, const ContentProducer& Produce) {
    std::FILE* Out = F.get();
    EarlyWriteback Writeback(Out);
    bool Ok = Produce([Out, &Writeback](std::string_view Chunk) {
        if (std::fwrite(Chunk.data(), 1, Chunk.size(), Out) != Chunk.size()) return false;
        Writeback.Wrote(Chunk.size());
        return true;
    });
    Ok = Ok && std::fflush(F.get()) == 0;
#if !defined(_WIN32)
    Ok = Ok && ::fsync(::fileno(F.get())) == 0;
#endif
    return std::fclose(F.release()) == 0 && Ok;
}

} // namespace

ReplaceStatus ReplaceFileContent(const std::filesystem::path& Path, std::string_view Content) {
    return ReplaceFileContent(Path, [Content](const PutChunk& Put) { return Put(Content); });
}

ReplaceStatus ReplaceFileContent(const std::filesystem::path& Link, const ContentProducer& Produce) {
    std::error_code Ec;
    // Through a link the file it points to is replaced, and the link stays.
    std::filesystem::path Path = Link;
    if (std::filesystem::is_symlink(std::filesystem::symlink_status(Link, Ec))) {
        Path = std::filesystem::weakly_canonical(Link, Ec);
        if (Ec) return ReplaceStatus::CreateFailed;
    }
    const auto Old = std::filesystem::status(Path, Ec);
    const bool Exists = !Ec && std::filesystem::exists(Old);
    if (Exists) {
        // Renaming would replace a device or a file that may not be written; refuse them as
        // opening them for writing would have refused (or written into the device).
        if (!std::filesystem::is_regular_file(Old)) return ReplaceStatus::CreateFailed;
        FilePtr Probe(std::fopen(Path.string().c_str(), "r+b"), &std::fclose);
        if (!Probe) return ReplaceStatus::CreateFailed;
    }
    std::filesystem::path Temp;
    FilePtr F = CreateBeside(Path, Temp);
    if (!F) return ReplaceStatus::CreateFailed;
    bool Ok = WriteDurably(std::move(F), Produce);
    if (Ok && Exists) std::filesystem::permissions(Temp, Old.permissions(), Ec);
    if (Ok) {
        std::filesystem::rename(Temp, Path, Ec);
        Ok = !Ec;
    }
    if (!Ok) {
        std::filesystem::remove(Temp, Ec);
        return ReplaceStatus::WriteFailed;
    }
    return ReplaceStatus::Ok;
}

} // namespace vortan
