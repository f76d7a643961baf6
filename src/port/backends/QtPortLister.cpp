#include "port/backends/SystemPorts.h"

#include <QSerialPortInfo>
#include <filesystem>

namespace vortan {

std::vector<std::string> ListSystemSerialPorts() {
    std::vector<std::string> Paths;
    for (const QSerialPortInfo& Info : QSerialPortInfo::availablePorts())
        Paths.push_back(Info.systemLocation().toStdString());
    return Paths;
}

bool SerialDeviceExists(const std::string& Path) {
    std::error_code Ec;
    return std::filesystem::exists(Path, Ec);
}

} // namespace vortan
