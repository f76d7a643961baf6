#include "base/FileIo.h"

#include "base/FileLock.h"

#include <algorithm>
#include <cstdint>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace vortan {
namespace {

constexpr const char* TEMP_SUFFIX = ".vortan-tmp";
constexpr int TEMP_NAMES = 100;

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

// The new file shares nothing while it is open, so it cannot be removed under its writer.
bool TakeOwnership(Native) {
    return true;
}

// A file of a save that was killed is no longer open, and only then can it be deleted.
void RemoveStale(const std::filesystem::path& P) {
    DeleteFileW(P.c_str());
}

bool Flush(Native H) {
    return FlushFileBuffers(H) != 0;
}

bool SameFile(Native, const std::filesystem::path&) {
    return true;
}

Native OpenForAppend(const std::filesystem::path& P) {
    return CreateFileW(P.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                       nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// The file's length, with the write position put there.
std::optional<std::uint64_t> SeekEnd(Native H) {
    LARGE_INTEGER Zero{}, End{};
    if (SetFilePointerEx(H, Zero, &End, FILE_END) == 0) return std::nullopt;
    return static_cast<std::uint64_t>(End.QuadPart);
}

void CutTo(Native H, std::uint64_t Size) {
    LARGE_INTEGER At{};
    At.QuadPart = static_cast<LONGLONG>(Size);
    if (SetFilePointerEx(H, At, nullptr, FILE_BEGIN) != 0) SetEndOfFile(H);
}

bool CloseFile(Native H) {
    return CloseHandle(H) != 0;
}

// Windows moves no file that is still open without sharing.
constexpr bool CLOSE_BEFORE_MOVE = true;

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

bool SameFile(int Fd, const std::filesystem::path& P) {
    struct stat Open {
    }, Named{};
    return ::fstat(Fd, &Open) == 0 && ::lstat(P.c_str(), &Named) == 0 && Open.st_dev == Named.st_dev &&
           Open.st_ino == Named.st_ino;
}

// The writer holds a lock on its new file until it is in place. A cleaner that removed the name
// before the lock was taken is seen here: the name no longer leads to this file.
bool TakeOwnership(Native Fd) {
    int Rc;
    while ((Rc = ::flock(Fd, LOCK_EX)) != 0 && errno == EINTR) {
    }
    return Rc == 0;
}

// Removes P when it is a file that no writer holds: one left by a save that was killed.
void RemoveStale(const std::filesystem::path& P) {
    const int Fd = ::open(P.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (Fd < 0) return;
    struct stat St {};
    if (::fstat(Fd, &St) == 0 && S_ISREG(St.st_mode) && ::flock(Fd, LOCK_EX | LOCK_NB) == 0 &&
        SameFile(Fd, P))
        ::unlink(P.c_str());
    ::close(Fd);
}

bool Flush(Native Fd) {
    return ::fsync(Fd) == 0;
}

bool CloseFile(Native Fd) {
    return ::close(Fd) == 0;
}

Native OpenForAppend(const std::filesystem::path& P) {
    return ::open(P.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
}

// The file's length, with the write position put there.
std::optional<std::uint64_t> SeekEnd(Native Fd) {
    const off_t End = ::lseek(Fd, 0, SEEK_END);
    if (End < 0) return std::nullopt;
    return static_cast<std::uint64_t>(End);
}

void CutTo(Native Fd, std::uint64_t Size) {
    [[maybe_unused]] const int Rc = ::ftruncate(Fd, static_cast<off_t>(Size));
}

// The lock stays on the new file until it has its final name.
constexpr bool CLOSE_BEFORE_MOVE = false;

// POSIX lets a file be replaced while others hold it open.
bool HeldOpen(const std::filesystem::path&) {
    return false;
}

ReplaceStatus MoveOver(const std::filesystem::path& Temp, const std::filesystem::path& P) {
    return ::rename(Temp.c_str(), P.c_str()) == 0 ? ReplaceStatus::Ok : ReplaceStatus::WriteFailed;
}

#endif

// Writes what Produce hands over, starting the disk writes every few megabytes, then flushes the
// file to the disk.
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
    return Ok && Flush(F);
}

std::filesystem::path TempName(const std::filesystem::path& Path, int N) {
    std::filesystem::path Temp = Path;
    Temp += TEMP_SUFFIX;
    if (N > 0) Temp += std::to_string(N);
    return Temp;
}

// The files that killed saves of Path left under the further names, up to the first name that
// is free.
void RemoveStaleBeside(const std::filesystem::path& Path) {
    std::error_code Ec;
    for (int N = 1; N < TEMP_NAMES; ++N) {
        const std::filesystem::path Temp = TempName(Path, N);
        if (!std::filesystem::exists(std::filesystem::symlink_status(Temp, Ec))) return;
        RemoveStale(Temp);
    }
}

// A new file beside Path, held by this writer: Path.vortan-tmp, or Path.vortan-tmp1 ... while
// other saves of the same file hold those names. A name left by a save that was killed is taken
// over, so such files never pile up. The name is the program's own, so no file of the user's
// carries it by chance.
Native CreateBeside(const std::filesystem::path& Path, std::filesystem::path& Temp) {
    for (int N = 0; N < TEMP_NAMES; ++N) {
        Temp = TempName(Path, N);
        for (int Try = 0; Try < 2; ++Try) {
            bool NameTaken = false;
            const Native F = CreateNew(Temp, NameTaken);
            if (F == NO_FILE && !NameTaken) return F; // not a name clash: the folder refuses
            if (F == NO_FILE) {
                RemoveStale(Temp);
                continue;
            }
            if (TakeOwnership(F) && SameFile(F, Temp)) return F;
            CloseFile(F);
            break;
        }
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

bool AppendWhole(const std::filesystem::path& Path, std::string_view Bytes) {
    // Under the lock nobody else appends, so the end found here is where this piece begins.
    const FileLock Lock(Path, LockKind::Exclusive);
    if (!Lock.Held()) return false;
    const Native F = OpenForAppend(Path);
    if (F == NO_FILE) return false;
    const std::optional<std::uint64_t> End = SeekEnd(F);
    const bool Ok = End && WriteAll(F, Bytes);
    if (!Ok && End) CutTo(F, *End);
    return CloseFile(F) && Ok;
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
    bool Open = true;
    const auto Close = [&] {
        const bool Closed = CloseFile(F);
        Open = false;
        return Closed;
    };
    ReplaceStatus Status = WriteDurably(F, Produce) ? ReplaceStatus::Ok : ReplaceStatus::WriteFailed;
    if (CLOSE_BEFORE_MOVE && !Close()) Status = ReplaceStatus::WriteFailed;
    if (Status == ReplaceStatus::Ok && Exists) std::filesystem::permissions(Temp, Old.permissions(), Ec);
    if (Status == ReplaceStatus::Ok) Status = MoveOver(Temp, Path);
    if (Status != ReplaceStatus::Ok) std::filesystem::remove(Temp, Ec);
    if (Open) Close();
    RemoveStaleBeside(Path);
    return Status;
}

} // namespace vortan
