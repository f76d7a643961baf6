#include "formats/FormatOfFile.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <string_view>

namespace vortan {
namespace {

enum class Family { Unknown, Binary, Intel, Motorola, Tektronix };

struct Extension {
    const char* Name;
    Family F;
    int32_t Format; // the format a new file of this name gets
};

constexpr std::array<Extension, 8> EXTENSIONS{{
    {".bin", Family::Binary, 0},
    {".hex", Family::Intel, 2},
    {".ihx", Family::Intel, 2},
    {".s19", Family::Motorola, 6},
    {".s28", Family::Motorola, 7},
    {".s37", Family::Motorola, 8},
    {".srec", Family::Motorola, 8},
    {".tek", Family::Tektronix, 4},
}};

std::string Head(const std::string& Path) {
    std::ifstream In(Path, std::ios::binary);
    std::string Bytes(4096, '\0');
    In.read(Bytes.data(), static_cast<std::streamsize>(Bytes.size()));
    Bytes.resize(static_cast<std::size_t>(std::max<std::streamsize>(In.gcount(), 0)));
    return Bytes;
}

Family FamilyOf(std::string_view Text) {
    const auto First = Text.find_first_not_of(" \t\r\n");
    if (First == std::string_view::npos) return Family::Unknown;
    switch (Text[First]) {
    case ':':
        return Family::Intel;
    case 'S':
        return Family::Motorola;
    case '%':
    case '/':
        return Family::Tektronix;
    default:
        return Family::Unknown;
    }
}

// The format within the family as the first records show it.
int32_t Refine(Family F, std::string_view Text, int32_t Default) {
    switch (F) {
    case Family::Intel:
        // Extended segment or linear address records need the extended reader.
        return Text.find(":02000002") != std::string_view::npos ||
                       Text.find(":02000004") != std::string_view::npos
                   ? 3
                   : 2;
    case Family::Motorola:
        for (std::size_t At = Text.find('S'); At != std::string_view::npos && At + 1 < Text.size();
             At = Text.find('S', At + 1)) {
            if (At > 0 && Text[At - 1] != '\n') continue;
            if (Text[At + 1] >= '1' && Text[At + 1] <= '3') return 6 + (Text[At + 1] - '1');
        }
        return Default;
    case Family::Tektronix: {
        const auto First = Text.find_first_not_of(" \t\r\n");
        return First != std::string_view::npos && Text[First] == '%' ? 5 : 4;
    }
    default:
        return Default;
    }
}

} // namespace

std::optional<int32_t> FormatOfFile(const std::string& Path) {
    std::string Ext = std::filesystem::path(Path).extension().string();
    std::transform(Ext.begin(), Ext.end(), Ext.begin(), [](unsigned char C) { return std::tolower(C); });
    const auto* Known = std::find_if(EXTENSIONS.begin(), EXTENSIONS.end(),
                                     [&Ext](const Extension& E) { return Ext == E.Name; });
    const std::string Text = Head(Path);
    if (Known != EXTENSIONS.end()) {
        if (Known->F == Family::Binary || Text.empty() || FamilyOf(Text) != Known->F) return Known->Format;
        return Refine(Known->F, Text, Known->Format);
    }
    const Family F = FamilyOf(Text);
    if (F == Family::Unknown) return std::nullopt;
    return Refine(F, Text, F == Family::Motorola ? 6 : F == Family::Intel ? 2 : 4);
}

} // namespace vortan
