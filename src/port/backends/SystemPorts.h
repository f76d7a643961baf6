#pragma once
// The serial ports the system lists, as device paths (COM names on Windows), and whether one
// of them is there. Qt's port list on POSIX, the registry's on Windows.

#include <string>
#include <vector>

namespace vortan {

// In the system's order; ComPortMap puts them in name order.
std::vector<std::string> ListSystemSerialPorts();

// Whether the device a COM name leads to is there to be opened.
bool SerialDeviceExists(const std::string& Path);

} // namespace vortan
