#pragma once
// The system's advisory lock on a file, so that processes (and separate objects of one process)
// that read, change and write back the same file take turns: flock on POSIX, LockFileEx on
// Windows. The lock covers a range far beyond any data, so on Windows it never stands in the
// way of reading or writing the file itself.

#include <cstdint>
#include <filesystem>

namespace vortan {

enum class LockKind {
    Shared,    // readers: many at once, never while a writer holds it
    Exclusive, // one at a time; the file is created empty when it is missing
};

class FileLock {
  public:
    // Waits until the lock is held. Not held when the file cannot be opened (a shared lock on a
    // missing file, a folder that may not be written).
    FileLock(const std::filesystem::path& Path, LockKind Kind);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    bool Held() const { return Handle != NONE; }

  private:
    static constexpr std::intptr_t NONE = -1;
    std::intptr_t Handle = NONE;
};

} // namespace vortan
