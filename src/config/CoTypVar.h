#pragma once
// Settings and shared state of the application: the current file, target, port, language,
// quick list and the identity of the connected programmer.

#include <array>
#include <cstdint>
#include <string>

namespace vortan {

inline constexpr int32_t DEUTSCH = 1;
inline constexpr int32_t ENGLISH = 2;

inline constexpr int32_t VORTAN_ID = 164;
inline constexpr int32_t VORTAN_BL = 165;
inline constexpr int32_t STD8KPROG = 162;

inline constexpr int QUICK_LIST_LEN = 20;
inline constexpr int SLOT_COUNT = 16;
inline constexpr int32_t NO_LOG_DATA = 2147483647;

// One storage slot of the box: its name (at most 50 characters) and version; VNr 0 = empty.
struct TFileNameRec {
    std::string FN;
    int32_t VNr = 0;
};

struct Settings {
    std::string AktFileName;
    std::string AktFilePath;
    int32_t FileFormat = 2;
    int32_t ProzTyp = 5;
    int32_t FuseLow = 0xEF;
    int32_t FuseHigh = 0xD9;
    int32_t FuseExt = 0xFF;
    int32_t AktPort = 1;
    int32_t Baud = 115200;
    int32_t Language = DEUTSCH;

    // Quick list, index 0 = entry 1 (most recent). Fuses packed as low + high*256 + ext*65536.
    std::array<std::string, QUICK_LIST_LEN> FileNameAry{};
    std::array<int32_t, QUICK_LIST_LEN> FileFormatAry{};
    std::array<int32_t, QUICK_LIST_LEN> ProzTypAry{};
    std::array<int32_t, QUICK_LIST_LEN> FuseAry{};

    int32_t Dummy1 = 0;
    int32_t KestoCrmPrtNr = 2;
    int32_t AktVlSerNr = 1000;
    // The settings file could not be read nor kept aside: no save may replace it.
    bool SettingsFileKept = false;

    // Not kept in the settings file.
    int32_t ProgrTyp = 0;
    int32_t PgVers = 0;
    int32_t PgBlVers = 0;
    int32_t FlashCode = 0;
    std::array<TFileNameRec, SLOT_COUNT> FlNmRecAry{};
    int32_t DmxStart = 0;
    int32_t BlackoutAdr = 0;
    int32_t ToggleAdr1 = 0;
    int32_t ToggleAdr2 = 0;
    int32_t ToggleTime = 0;
};

} // namespace vortan
