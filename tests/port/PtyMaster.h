#pragma once
// The far end of a pseudo-terminal for the serial device tests.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace vortan::test {

// The far end of a pty: what a box would see.
class PtyMaster {
  public:
    PtyMaster() {
        Fd = posix_openpt(O_RDWR | O_NOCTTY);
        if (Fd >= 0 && grantpt(Fd) == 0 && unlockpt(Fd) == 0) Path = ptsname(Fd);
    }
    ~PtyMaster() {
        if (Fd >= 0) close(Fd);
    }
    void Send(std::vector<uint8_t> B) {
        ASSERT_EQ(write(Fd, B.data(), B.size()), static_cast<ssize_t>(B.size()));
    }
    // Up to N bytes, waiting at most 1 s in all.
    std::vector<uint8_t> Receive(std::size_t N) {
        std::vector<uint8_t> Got;
        const auto End = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        while (Got.size() < N && std::chrono::steady_clock::now() < End) {
            pollfd P{Fd, POLLIN, 0};
            if (poll(&P, 1, 50) <= 0) continue;
            uint8_t B[64];
            const ssize_t K = read(Fd, B, std::min(sizeof B, N - Got.size()));
            if (K > 0) Got.insert(Got.end(), B, B + K);
        }
        return Got;
    }
    int Fd = -1;
    std::string Path;
};

} // namespace vortan::test
