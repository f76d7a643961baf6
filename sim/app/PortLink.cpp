#include "PortLink.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <vector>

namespace vortan::sim {

bool PortLink::Create(const std::string& Terminal, std::string& Error) {
    Remove();
    const char* Tmp = std::getenv("TMPDIR");
    std::string Pattern = std::string(Tmp != nullptr && *Tmp != 0 ? Tmp : "/tmp") + "/vortan-sim-" +
                          std::to_string(getpid()) + "-XXXXXX";
    std::vector<char> Name(Pattern.begin(), Pattern.end());
    Name.push_back(0);
    if (mkdtemp(Name.data()) == nullptr) {
        Error = "cannot create a folder like " + Pattern + " (" + std::strerror(errno) + ")";
        return false;
    }
    Folder = Name.data();
    const std::string At = Folder + "/port";
    if (symlink(Terminal.c_str(), At.c_str()) != 0) {
        Error = "cannot link " + At + " to " + Terminal + " (" + std::strerror(errno) + ")";
        Remove();
        return false;
    }
    Link = At;
    return true;
}

void PortLink::Remove() {
    if (!Link.empty()) unlink(Link.c_str());
    if (!Folder.empty()) rmdir(Folder.c_str());
    Link.clear();
    Folder.clear();
}

} // namespace vortan::sim
