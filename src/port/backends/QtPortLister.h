#pragma once
// The serial ports the system lists, as device paths.

#include <string>
#include <vector>

namespace vortan {

std::vector<std::string> ListSystemSerialPorts();

} // namespace vortan
