#include "PtyEcho.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace vortan::bench {

bool PtyEcho::Start() {
    Master = posix_openpt(O_RDWR | O_NOCTTY);
    if (Master < 0 || grantpt(Master) != 0 || unlockpt(Master) != 0) return false;
    const char* Name = ptsname(Master);
    if (Name == nullptr) return false;
    Pty = Name;
    // Held open so that the terminal survives the host closing its side.
    Slave = open(Name, O_RDWR | O_NOCTTY);
    termios T{};
    if (Slave < 0 || tcgetattr(Slave, &T) != 0) return false;
    cfmakeraw(&T);
    if (tcsetattr(Slave, TCSANOW, &T) != 0) return false;
    Pid = fork();
    if (Pid < 0) return false;
    if (Pid == 0) {
        // Sleeps in poll between bytes, as the unpaced simulator does.
        uint8_t Buf[256];
        for (;;) {
            pollfd P{Master, POLLIN, 0};
            if (poll(&P, 1, -1) < 0) _exit(1);
            const ssize_t N = read(Master, Buf, sizeof Buf);
            if (N > 0 && write(Master, Buf, static_cast<size_t>(N)) != N) _exit(1);
        }
    }
    return true;
}

PtyEcho::~PtyEcho() {
    if (Pid > 0) {
        kill(Pid, SIGTERM);
        waitpid(Pid, nullptr, 0);
    }
    if (Slave >= 0) close(Slave);
    if (Master >= 0) close(Master);
}

} // namespace vortan::bench
