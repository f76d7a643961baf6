#pragma once
// Files the simulator leaves behind: its state for inspection, and the COM map that points the
// application at its terminal.

#include "BoxSim.h"

#include <string>

namespace vortan::sim {

// Lines "key=value": the box's state (application, bootloader, silent-broken-firmware,
// vanished), the target part and its signature, the fixture's page size and the pages it
// ignored, and the fault a seed drew.
std::string StateText(BoxSim& Box);

// Writes state.txt, the target's flash and fuses, the 16 slots, the fixture's flash, the box
// firmware and the DMX channels into Dir (created when missing). False with a message when a
// file fails.
bool DumpState(BoxSim& Box, const std::string& Dir, std::string& Error);

// Sets "COMn=DevicePath" in Folder/ComPorts.txt, keeping the lines for other ports.
bool WriteComMap(const std::string& Folder, int32_t ComNumber, const std::string& DevicePath,
                 std::string& Error);

} // namespace vortan::sim
