#pragma once
// The plainest peer a pseudo-terminal can have: a child process that sends back every byte it
// reads. A request/reply against it is what the terminal itself costs, with no simulator behind it.

#include <string>
#include <sys/types.h>

namespace vortan::bench {

class PtyEcho {
  public:
    // Creates the terminal pair in raw mode and starts the echoing child; false when that fails.
    bool Start();
    ~PtyEcho();
    const std::string& PtyPath() const { return Pty; }

  private:
    pid_t Pid = -1;
    int Master = -1;
    int Slave = -1;
    std::string Pty;
};

} // namespace vortan::bench
