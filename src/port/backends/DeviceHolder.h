#pragma once
// Who holds the flock on an open device, where the system tells (Linux lists its locks under
// /proc): "vortan-cli, PID 4242". Empty where it cannot be told.

#include <string>

namespace vortan {

std::string FlockHolder(int Fd);

} // namespace vortan
