#pragma once
// The box's own names for the bytes it understands: commands of its application and of its
// bootloader, and the status bytes it answers with.

#include <cstdint>

namespace vortan::sim {

enum class AppCode : uint8_t {
    Idle = 192,
    Identify = 193,
    Versions = 194,
    RamRead = 195,
    DmxOutputOff = 196,
    DmxOutputOn = 197,
    TunnelLevel = 199,
    RestartIntoBootloader = 202,
    DmxSending = 205,
    TunnelOpen = 206,
    TargetProgMode = 208,
    TargetRelease = 209,
    TargetChipErase = 210,
    TargetReadByte = 211,
    SectorErase = 213,
    SectorReadGroup = 214,
    TargetPageWrite = 216,
    SectorRewind = 217,
    BlockCommit = 218,
    PageRest = 220,
    BlockSkip = 221,
    AddressLow7 = 224, // RAM and DMX addresses
    RamAddressHigh7 = 225,
    FileListOrLed = 227, // 0..15: a slot's list entry; above: the LED of the older programmer
    SectorSelect = 228,
    BlockWrite = 231,
    SectorCheck = 232,
    DmxAddressHigh7 = 235,
    DmxData = 236, // the lowest bit carries bit 7 of the data byte
    DmxDataHigh = 237,
    TunnelData = 238, // the lowest bit carries bit 7 of the line byte
    TunnelDataHigh = 239,
    TargetAddress0 = 240, // also byte 3 of the held instruction
    TargetAddress1 = 241, // also byte 2 of the held instruction
    TargetProgramByte = 242,
    TargetClassicLock = 243,
    InstructionByte1 = 244,
    TargetPageLoad = 245,
    InstructionExecute = 246,
    TargetAddress2 = 249,
};

enum class BootCode : uint8_t {
    Identify = 193,
    Probe = 241,
    PageSize = 242,
    Rewind = 245,
    StartApplication = 246,
    Erase = 247,
    ProgramPage = 248,
};

inline constexpr uint8_t ID_APPLICATION = 164;
inline constexpr uint8_t ID_BOOTLOADER = 165;
inline constexpr uint8_t BOOT_PRESENT = 10;
inline constexpr uint8_t PROG_MODE_OK = 0x53;
inline constexpr uint8_t ACK = 6;
inline constexpr uint8_t NAK = 21;

} // namespace vortan::sim
