#include "AvrParts.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace vortan::sim {

namespace {

constexpr uint8_t LH = FUSE_LOW | FUSE_HIGH;
constexpr uint8_t LHE = FUSE_LOW | FUSE_HIGH | FUSE_EXT;

// From the data sheets. The AT89S and AT90S parts, and the ATmega103, program their flash a byte
// at a time over the serial interface and have no fuse byte that $AC $A0 reaches.
constexpr AvrPart PARTS[] = {
    {0, "AT89S8252", {0x1E, 0x72, 0x06}, 8192, 0, 0},
    {1, "AT90S1200", {0x1E, 0x90, 0x01}, 1024, 0, 0},
    {2, "AT90S2313", {0x1E, 0x91, 0x01}, 2048, 0, 0},
    {3, "AT90S2323", {0x1E, 0x91, 0x02}, 2048, 0, 0},
    {4, "AT90S4414", {0x1E, 0x92, 0x01}, 4096, 0, 0},
    {5, "AT90S8515", {0x1E, 0x93, 0x01}, 8192, 0, 0},
    {6, "AT90S4433", {0x1E, 0x92, 0x03}, 4096, 0, 0},
    {7, "AT90S8535", {0x1E, 0x93, 0x03}, 8192, 0, 0},
    {20, "ATmega8", {0x1E, 0x93, 0x07}, 8192, 64, LH},
    {21, "ATmega16", {0x1E, 0x94, 0x03}, 16384, 128, LH},
    {22, "ATmega8515", {0x1E, 0x93, 0x06}, 8192, 64, LH},
    {23, "ATmega32", {0x1E, 0x95, 0x02}, 32768, 128, LH},
    {24, "ATmega64", {0x1E, 0x96, 0x02}, 65536, 256, LHE},
    {25, "ATmega128", {0x1E, 0x97, 0x02}, 131072, 256, LHE},
    {26, "ATmega103", {0x1E, 0x97, 0x01}, 131072, 0, 0},
    {27, "ATmega161", {0x1E, 0x94, 0x01}, 16384, 128, FUSE_LOW},
    {28, "ATmega323", {0x1E, 0x95, 0x01}, 32768, 128, LH},
    {29, "AT90PWM3", {0x1E, 0x93, 0x81}, 8192, 64, LHE},
    {30, "AT90PWM316", {0x1E, 0x94, 0x83}, 16384, 128, LHE},
    {31, "ATmega164P", {0x1E, 0x94, 0x0A}, 16384, 128, LHE},
    {32, "ATmega324P", {0x1E, 0x95, 0x08}, 32768, 128, LHE},
    {33, "AT90CAN128", {0x1E, 0x97, 0x81}, 131072, 256, LHE},
    {34, "ATmega328P", {0x1E, 0x95, 0x0F}, 32768, 128, LHE},
    {40, "ATtiny2313", {0x1E, 0x91, 0x0A}, 2048, 32, LHE},
    {50, "ATtiny13", {0x1E, 0x90, 0x07}, 1024, 32, LH},
    {51, "ATtiny45", {0x1E, 0x92, 0x06}, 4096, 64, LHE},
    {52, "ATtiny25", {0x1E, 0x91, 0x08}, 2048, 32, LHE},
    {53, "ATtiny44", {0x1E, 0x92, 0x07}, 4096, 64, LHE},
    {54, "ATtiny24", {0x1E, 0x91, 0x0B}, 2048, 32, LHE},
};

bool SameName(const std::string& A, const char* B) {
    return std::equal(A.begin(), A.end(), B, B + std::char_traits<char>::length(B), [](char X, char Y) {
        return std::tolower(static_cast<unsigned char>(X)) == std::tolower(static_cast<unsigned char>(Y));
    });
}

} // namespace

std::span<const AvrPart> AvrParts() {
    return PARTS;
}

const AvrPart* FindAvrPart(int32_t Code) {
    const auto It =
        std::find_if(std::begin(PARTS), std::end(PARTS), [Code](const AvrPart& P) { return P.Code == Code; });
    return It == std::end(PARTS) ? nullptr : &*It;
}

const AvrPart* FindAvrPart(const std::string& CodeOrName) {
    int32_t Code = 0;
    const char* End = CodeOrName.data() + CodeOrName.size();
    const auto [Stop, Ec] = std::from_chars(CodeOrName.data(), End, Code);
    if (Ec == std::errc() && Stop == End) return FindAvrPart(Code);
    const auto It = std::find_if(std::begin(PARTS), std::end(PARTS),
                                 [&](const AvrPart& P) { return SameName(CodeOrName, P.Name); });
    return It == std::end(PARTS) ? nullptr : &*It;
}

} // namespace vortan::sim
