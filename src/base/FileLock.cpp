#include "base/FileLock.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace vortan {

#ifdef _WIN32

namespace {
// One byte at the top of the 63-bit range: no file of ours reaches it.
constexpr DWORD LOCK_OFFSET_HIGH = 0x7FFFFFFF;
} // namespace

FileLock::FileLock(const std::filesystem::path& Path, LockKind Kind) {
    const HANDLE H = CreateFileW(
        Path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        Kind == LockKind::Exclusive ? OPEN_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (H == INVALID_HANDLE_VALUE) return;
    OVERLAPPED At{};
    At.OffsetHigh = LOCK_OFFSET_HIGH;
    if (LockFileEx(H, Kind == LockKind::Exclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0, 0, 1, 0, &At) == 0) {
        CloseHandle(H);
        return;
    }
    Handle = reinterpret_cast<std::intptr_t>(H);
}

FileLock::~FileLock() {
    if (!Held()) return;
    const auto H = reinterpret_cast<HANDLE>(Handle);
    OVERLAPPED At{};
    At.OffsetHigh = LOCK_OFFSET_HIGH;
    UnlockFileEx(H, 0, 1, 0, &At);
    CloseHandle(H);
}

#else

FileLock::FileLock(const std::filesystem::path& Path, LockKind Kind) {
    // flock belongs to this open file, so two objects of one process exclude each other too.
    const int Flags = O_RDONLY | O_CLOEXEC | (Kind == LockKind::Exclusive ? O_CREAT : 0);
    const int Fd = ::open(Path.c_str(), Flags, 0666);
    if (Fd < 0) return;
    int Rc;
    while ((Rc = ::flock(Fd, Kind == LockKind::Exclusive ? LOCK_EX : LOCK_SH)) != 0 && errno == EINTR) {
    }
    if (Rc != 0) {
        ::close(Fd);
        return;
    }
    Handle = Fd;
}

FileLock::~FileLock() {
    // Closing the last descriptor of the open file lets the lock go.
    if (Held()) ::close(static_cast<int>(Handle));
}

#endif

} // namespace vortan
