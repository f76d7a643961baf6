#pragma once
// COM port names ("COM1" … "COM10") to system devices: "ComPorts.txt" in the program folder
// maps a name to a device (lines like COM3=/dev/ttyUSB0); without an entry, COMn is the port the
// system itself calls COMn (Windows), else the n-th serial port the system lists, in name order
// with numbers by value.

#include "config/ProgramFolder.h"

#include <functional>
#include <string>
#include <vector>

namespace vortan {

inline constexpr const char* COM_PORTS_FILE = "ComPorts.txt";

class PortResolver {
  public:
    virtual ~PortResolver() = default;
    // The device path for a COM name; empty when there is none.
    virtual std::string DevicePath(const std::string& PortName) = 0;
};

class ComPortMap final : public PortResolver {
  public:
    using Lister = std::function<std::vector<std::string>()>;
    ComPortMap(ProgramFolder Folder, Lister ListSystemPorts)
        : Folder(std::move(Folder)), ListSystemPorts(std::move(ListSystemPorts)) {}
    // The map is read on every call, so a map written while the program runs counts at once.
    std::string DevicePath(const std::string& PortName) override;

  private:
    ProgramFolder Folder;
    Lister ListSystemPorts;
};

} // namespace vortan
