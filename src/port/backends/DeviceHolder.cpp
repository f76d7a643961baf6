#include "port/backends/DeviceHolder.h"

#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace vortan {

std::string FlockHolder(int Fd) {
    struct stat St {};
    if (fstat(Fd, &St) != 0) return {};
    // A line: "3: FLOCK  ADVISORY  WRITE 4242 00:1a:4 0 EOF"; a waiter's has "->" after the
    // number. The file is named by its file system's device (hex) and its inode.
    std::ostringstream Want;
    Want << std::hex << major(St.st_dev) << ':' << minor(St.st_dev) << ':' << std::dec << St.st_ino;
    std::ifstream Locks("/proc/locks");
    std::string Line;
    while (std::getline(Locks, Line)) {
        std::istringstream F(Line);
        std::string Id, Kind, Mode, Access, Pid, File;
        F >> Id >> Kind;
        if (Kind != "FLOCK") continue;
        F >> Mode >> Access >> Pid >> File;
        // The number's width differs between kernels: compare without leading zeros.
        const auto Plain = [](const std::string& S) {
            std::string Out, Part;
            std::istringstream P(S);
            while (std::getline(P, Part, ':')) {
                const std::size_t Nz = Part.find_first_not_of('0');
                Out += (Out.empty() ? "" : ":") + (Nz == std::string::npos ? "0" : Part.substr(Nz));
            }
            return Out;
        };
        if (Plain(File) != Plain(Want.str())) continue;
        std::string Name;
        std::ifstream Comm("/proc/" + Pid + "/comm");
        std::getline(Comm, Name);
        return Name.empty() ? "PID " + Pid : Name + ", PID " + Pid;
    }
    return {};
}

} // namespace vortan
