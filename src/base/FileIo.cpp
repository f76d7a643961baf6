#include "base/FileIo.h"

#include <algorithm>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace vortan {
namespace {

// The system's side of a replacement: a new file beside the target, its bytes on the disk, and
// the move over the target.
#ifdef _WIN32

using Native = HANDLE;
const Native NO_FILE = INVALID_HANDLE_VALUE;

// CREATE_NEW never opens an existing file, so a file of the user's that carries the name stays.
Native CreateNew(const std::filesystem::path& P, bool& NameTaken) {
    const HANDLE H =
        CreateFileW(P.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    const DWORD Err = GetLastError();
    NameTaken = H == INVALID_HANDLE_VALUE && (Err == ERROR_FILE_EXISTS || Err == ERROR_ALREADY_EXISTS);
    return H;
}

bool WriteAll(Native H, std::string_view Content) {
    for (std::size_t Done = 0; Done < Content.size();) {
        DWORD N = 0;
        const DWORD Chunk = static_cast<DWORD>(std::min<std::size_t>(Content.size() - Done, 1u << 30));
        if (WriteFile(H, Content.data() + Done, Chunk, &N, nullptr) == 0 || N == 0) return false;
        Done += N;
    }
    return true;
}

void StartWriteback(Native, std::size_t, std::size_t) {}

bool FlushClose(Native H, bool Ok) {
    Ok = Ok && FlushFileBuffers(H) != 0;
    return CloseHandle(H) != 0 && Ok;
}

bool InUseError(DWORD Err) {
    return Err == ERROR_SHARING_VIOLATION || Err == ERROR_LOCK_VIOLATION || Err == ERROR_ACCESS_DENIED;
}

// Whether another program holds the target so that it cannot be replaced now.
bool HeldOpen(const std::filesystem::path& P) {
    const HANDLE H =
        CreateFileW(P.c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (H != INVALID_HANDLE_VALUE) {
        CloseHandle(H);
        return false;
    }
    return GetLastError() == ERROR_SHARING_VIOLATION || GetLastError() == ERROR_LOCK_VIOLATION;
}

ReplaceStatus MoveOver(const std::filesystem::path& Temp, const std::filesystem::path& P) {
    if (MoveFileExW(Temp.c_str(), P.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0)
        return ReplaceStatus::Ok;
    return InUseError(GetLastError()) ? ReplaceStatus::InUse : ReplaceStatus::WriteFailed;
}

#else

using Native = int;
const Native NO_FILE = -1;

// O_EXCL never opens an existing file, so a file of the user's that carries the name stays.
Native CreateNew(const std::filesystem::path& P, bool& NameTaken) {
    const int Fd = ::open(P.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    NameTaken = Fd < 0 && errno == EEXIST;
    return Fd;
}

bool WriteAll(Native Fd, std::string_view Content) {
    for (std::size_t Done = 0; Done < Content.size();) {
        const ssize_t N = ::write(Fd, Content.data() + Done, Content.size() - Done);
        if (N < 0 && errno == EINTR) continue;
        if (N <= 0) return false;
        Done += static_cast<std::size_t>(N);
    }
    return true;
}

// Starts the disk writing of Count bytes from From, so that the final sync of a large file
// waits for little more than its last piece.
void StartWriteback([[maybe_unused]] Native Fd, [[maybe_unused]] std::size_t From,
                    [[maybe_unused]] std::size_t Count) {
#if defined(__linux__)
    ::sync_file_range(Fd, static_cast<off_t>(From), static_cast<off_t>(Count), SYNC_FILE_RANGE_WRITE);
#endif
}

bool FlushClose(Native Fd, bool Ok) {
    Ok = Ok && ::fsync(Fd) == 0;
    return ::close(Fd) == 0 && Ok;
}

// POSIX lets a file be replaced while others hold it open.
bool HeldOpen(const std::filesystem::path&) {
    return false;
}

ReplaceStatus MoveOver(const std::filesystem::path& Temp, const std::filesystem::path& P) {
    return ::rename(Temp.c_str(), P.c_str()) == 0 ? ReplaceStatus::Ok : ReplaceStatus::WriteFailed;
}

#endif

// Writes what Produce hands over, starting the disk writes every few megabytes, then flushes and
// closes the file.
bool WriteDurably(Native F, const ContentProducer& Produce) {
    constexpr std::size_t STEP = std::size_t{4} << 20;
    std::size_t Started = 0, Written = 0;
    const bool Ok = Produce([&](std::string_view Chunk) {
        if (!WriteAll(F, Chunk)) return false;
        Written += Chunk.size();
        if (Written - Started >= STEP) {
            StartWriteback(F, Started, Written - Started);
            Started = Written;
        }
        return true;
    });
    return FlushClose(F, Ok);
}

// A new file beside Path: Path.tmp, or Path.tmp1 ... when that name is taken.
Native CreateBeside(const std::filesystem::path& Path, std::filesystem::path& Temp) {
    for (int N = 0; N < 100; ++N) {
        Temp = Path;
        Temp += N == 0 ? std::string(".tmp") : ".tmp" + std::to_string(N);
        bool NameTaken = false;
        const Native F = CreateNew(Temp, NameTaken);
        if (F != NO_FILE || !NameTaken) return F; // not a name clash: the folder refuses
    }
    return NO_FILE;
}

} // namespace

FilePtr OpenFile(const std::filesystem::path& Path, const char* Mode) {
#ifdef _WIN32
    const std::wstring WMode(Mode, Mode + std::char_traits<char>::length(Mode));
    return FilePtr(::_wfopen(Path.c_str(), WMode.c_str()), &std::fclose);
#else
    return FilePtr(std::fopen(Path.c_str(), Mode), &std::fclose);
#endif
}

std::optional<std::string> ReadFileBytes(const std::filesystem::path& Path) {
    FilePtr F = OpenFile(Path, "rb");
    if (!F) return std::nullopt;
    std::string Bytes;
    char Buf[1 << 16];
    for (std::size_t N; (N = std::fread(Buf, 1, sizeof Buf, F.get())) > 0;)
        Bytes.append(Buf, N);
    if (std::ferror(F.get())) return std::nullopt;
    return Bytes;
}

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
        if (HeldOpen(Path)) return ReplaceStatus::InUse;
        if (!OpenFile(Path, "r+b")) return ReplaceStatus::CreateFailed;
    }
    std::filesystem::path Temp;
    const Native F = CreateBeside(Path, Temp);
    if (F == NO_FILE) return ReplaceStatus::CreateFailed;
    ReplaceStatus Status = WriteDurably(F, Produce) ? ReplaceStatus::Ok : ReplaceStatus::WriteFailed;
    if (Status == ReplaceStatus::Ok && Exists) std::filesystem::permissions(Temp, Old.permissions(), Ec);
    if (Status == ReplaceStatus::Ok) Status = MoveOver(Temp, Path);
    if (Status != ReplaceStatus::Ok) std::filesystem::remove(Temp, Ec);
    return Status;
}

} // namespace vortan
