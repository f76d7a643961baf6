#pragma once
// Makes every write past a file size fail in this process while the object lives, as a full
// disk would: the write returns an error instead of raising SIGXFSZ.
// VORTAN_WRITE_LIMIT(Name, Bytes) declares one, or skips the test where the system has none.

#ifdef _WIN32

#define VORTAN_WRITE_LIMIT(Name, Bytes) GTEST_SKIP() << "Windows has no per-process file-size limit"

#else

#include <csignal>
#include <sys/resource.h>

class WriteLimit {
  public:
    explicit WriteLimit(rlim_t Bytes) {
        ::getrlimit(RLIMIT_FSIZE, &Old);
        OldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit Limited = Old;
        Limited.rlim_cur = Bytes;
        ::setrlimit(RLIMIT_FSIZE, &Limited);
    }
    ~WriteLimit() {
        ::setrlimit(RLIMIT_FSIZE, &Old);
        std::signal(SIGXFSZ, OldHandler);
    }
    WriteLimit(const WriteLimit&) = delete;
    WriteLimit& operator=(const WriteLimit&) = delete;

  private:
    rlimit Old{};
    void (*OldHandler)(int) = SIG_DFL;
};

#define VORTAN_WRITE_LIMIT(Name, Bytes) const WriteLimit Name(Bytes)

#endif
