#include "port/backends/DeviceHolder.h"

#include <cstdio>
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
    std::ifstream Locks("/proc/locks");
    std::string Line;
    while (std::getline(Locks, Line)) {
        std::istringstream F(Line);
        std::string Id, Kind, Mode, Access, Pid, File;
        F >> Id >> Kind;
        if (Kind != "FLOCK") continue;
        F >> Mode >> Access >> Pid >> File;
        unsigned Major = 0, Minor = 0;
        unsigned long long Inode = 0;
        if (std::sscanf(File.c_str(), "%x:%x:%llu", &Major, &Minor, &Inode) != 3) continue;
        if (Major != major(St.st_dev) || Minor != minor(St.st_dev) || Inode != St.st_ino) continue;
        std::string Name;
        std::ifstream Comm("/proc/" + Pid + "/comm");
        std::getline(Comm, Name);
        return Name.empty() ? "PID " + Pid : Name + ", PID " + Pid;
    }
    return {};
}

} // namespace vortan
