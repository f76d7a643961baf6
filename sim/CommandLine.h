#pragma once
// The options of the vortan-sim executable.

#include "SimOptions.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vortan::sim {

struct ServerOptions {
    SimOptions Box;
    int32_t Baud = 0;      // 0: bytes pass as fast as the pty takes them
    bool RealTime = false; // serve at a real-time scheduling priority
    bool PortLink = false; // print and map a link to the terminal that leads to no other box
    int32_t ComNumber = 0; // with Folder: write COMn=<pty> into Folder/ComPorts.txt
    std::string Folder;
    std::string DumpDir; // where the state goes on exit and on SIGUSR1
    bool Help = false;
    bool Version = false;
};

// Reads the arguments (without the program name); false with a message on a bad one.
bool ParseCommandLine(const std::vector<std::string>& Args, ServerOptions& Out, std::string& Error);
std::string HelpText();

} // namespace vortan::sim
