#pragma once
// Runs the simulator executable and reads the pty path it prints first.

#include <string>
#include <sys/types.h>
#include <vector>

namespace vortan::bench {

class SimProcess {
  public:
    // Starts Exe with Args; false when it did not print a path within 10 s.
    bool Start(const std::string& Exe, const std::vector<std::string>& Args);
    void Stop();
    ~SimProcess() { Stop(); }
    const std::string& PtyPath() const { return Pty; }

  private:
    pid_t Pid = -1;
    int Out = -1;
    std::string Pty;
};

} // namespace vortan::bench
