#include "port/backends/QtSerialDevice.h"

#include <QSerialPort>

namespace vortan {

QtSerialDevice::QtSerialDevice() : Port(std::make_unique<QSerialPort>()) {}

QtSerialDevice::~QtSerialDevice() = default;

bool QtSerialDevice::Open(const std::string& Path, int32_t Baud) {
    Port->close();
    Port->setPortName(QString::fromStdString(Path));
    if (!Port->open(QIODevice::ReadWrite)) return false;
    const bool Ok = Port->setBaudRate(Baud) && Port->setDataBits(QSerialPort::Data8) &&
                    Port->setParity(QSerialPort::NoParity) && Port->setStopBits(QSerialPort::OneStop) &&
                    Port->setFlowControl(QSerialPort::NoFlowControl);
    // Pseudo-terminals have no modem lines; a refused DTR/RTS is no reason to fail there.
    Port->setDataTerminalReady(true);
    Port->setRequestToSend(true);
    if (!Ok) Port->close();
    return Ok;
}

void QtSerialDevice::Close() {
    Port->close();
}

bool QtSerialDevice::IsOpen() const {
    return Port->isOpen();
}

bool QtSerialDevice::Write(const uint8_t* Data, std::size_t Count) {
    if (!Port->isOpen()) return false;
    const qint64 N = Port->write(reinterpret_cast<const char*>(Data), static_cast<qint64>(Count));
    if (N != static_cast<qint64>(Count)) return false;
    while (Port->bytesToWrite() > 0)
        if (!Port->waitForBytesWritten(1000)) return false;
    return true;
}

int32_t QtSerialDevice::ReadByte(int32_t TimeoutMs) {
    if (!Port->isOpen()) return -1;
    if (Port->bytesAvailable() == 0 && !Port->waitForReadyRead(TimeoutMs)) return -1;
    char C = 0;
    return Port->getChar(&C) ? static_cast<uint8_t>(C) : -1;
}

void QtSerialDevice::Purge() {
    if (!Port->isOpen()) return;
    // Bytes that reached the driver but not yet our buffer go as well; bytes on their way out
    // stay, so a command written just before a purge still reaches the box.
    Port->clear(QSerialPort::Input);
    Port->readAll();
}

} // namespace vortan
