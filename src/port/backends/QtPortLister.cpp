#include "port/backends/QtPortLister.h"

#include <QSerialPortInfo>

namespace vortan {

std::vector<std::string> ListSystemSerialPorts() {
    std::vector<std::string> Paths;
    for (const QSerialPortInfo& Info : QSerialPortInfo::availablePorts())
        Paths.push_back(Info.systemLocation().toStdString());
    return Paths;
}

} // namespace vortan
