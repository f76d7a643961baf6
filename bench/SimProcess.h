#pragma once
// Runs the simulator executable and reads the port it prints first: a link to its terminal that
// leads to no other simulator's box and goes with the box (--port-link), so that a run or a test
// that opens its port again after the box has gone finds nothing rather than someone else's box.
// The simulator serves at real-time priority where the system allows it: the program's short
// waits (30 ms) must not run out because a busy machine kept the box off the CPU.

#include <cstdint>
#include <string>
#include <sys/types.h>
#include <vector>

namespace vortan::bench {

// How late the last byte of the simulator's replies left, as it reports it.
struct SimLateness {
    int64_t Replies = -1; // -1: no report
    int64_t TotalUs = 0;
    int64_t MaxUs = 0;
};

class SimProcess {
  public:
    // Starts Exe with Args; false when it did not print a path within 10 s.
    bool Start(const std::string& Exe, const std::vector<std::string>& Args);
    // How late its replies left so far (SIGUSR1, which also dumps the state when asked to).
    SimLateness LatenessSoFar();
    // Ends the simulator; Late() is then its last report.
    void Stop();
    ~SimProcess() { Stop(); }
    const std::string& PtyPath() const { return Pty; }
    const SimLateness& Late() const { return Lateness; }

  private:
    // The next line it prints, within WaitMs; false when none came.
    bool ReadLine(std::string& Line, int WaitMs);

    pid_t Pid = -1;
    int Out = -1;
    std::string Pty;
    SimLateness Lateness;
};

} // namespace vortan::bench
