#include "config/SettingsFile.h"

#include "base/FileIo.h"
#include "base/FileRead.h"
#include "base/Utf8Path.h"

#include <charconv>
#include <system_error>
#include <vector>

namespace vortan {
namespace {

constexpr int FIRST_QUICK_BLOCK = 8; // entries 1..8 come before AktFilePath, 9..20 after the fuses
constexpr std::size_t SETTING_TEXT_MAX = 255;

// Calls V on every value of the file, in line order. Dummy1 fills two lines.
template <typename SettingsT, typename Visitor> void VisitLines(SettingsT& S, Visitor&& V) {
    const auto Quick = [&](int First, int Last) {
        for (int I = First; I < Last; ++I) {
            const auto Idx = static_cast<std::size_t>(I);
            V(S.FileNameAry[Idx]);
            V(S.FileFormatAry[Idx]);
            V(S.ProzTypAry[Idx]);
            V(S.FuseAry[Idx]);
        }
    };
    V(S.AktPort);
    V(S.AktFileName);
    V(S.FileFormat);
    V(S.ProzTyp);
    V(S.Dummy1);
    V(S.Dummy1);
    V(S.Baud);
    V(S.Language);
    Quick(0, FIRST_QUICK_BLOCK);
    V(S.AktFilePath);
    V(S.FuseLow);
    V(S.FuseHigh);
    V(S.FuseExt);
    Quick(FIRST_QUICK_BLOCK, QUICK_LIST_LEN);
    V(S.KestoCrmPrtNr);
    V(S.AktVlSerNr);
}

// An optionally signed decimal at the start of the line (after blanks); the rest of the line,
// from the first blank on, is ignored. Anything else is no number.
bool ParseNumber(std::string_view Line, int32_t& Out) {
    std::size_t Pos = Line.find_first_not_of(" \t");
    if (Pos == std::string_view::npos) return false;
    if (Line[Pos] == '+' && ++Pos < Line.size() && Line[Pos] == '-') return false;
    const char* Begin = Line.data() + Pos;
    const char* End = Line.data() + Line.size();
    int32_t Value = 0;
    const auto [Ptr, Ec] = std::from_chars(Begin, End, Value);
    if (Ec != std::errc() || (Ptr != End && *Ptr != ' ' && *Ptr != '\t')) return false;
    Out = Value;
    return true;
}

// A text value holds one line: it ends at a line break and keeps at most 255 characters.
std::string_view OneLine(const std::string& Text) {
    return std::string_view(Text).substr(0, std::min(Text.find_first_of("\r\n"), SETTING_TEXT_MAX));
}

// Wraps like the 32-bit sum it is, whatever a hand-edited file put into the fuse values.
int32_t PackFuses(int32_t Low, int32_t High, int32_t Ext) {
    return static_cast<int32_t>(static_cast<uint32_t>(Low) + static_cast<uint32_t>(High) * 256u +
                                static_cast<uint32_t>(Ext) * 65536u);
}

} // namespace

void SetDefaultData(Settings& S, const ProgramFolder& Folder) {
    S.AktFileName.clear();
    // The folder with its trailing separator.
    S.AktFilePath = (Folder.Dir / "").string();
    S.FileFormat = 2;
    S.ProzTyp = 5;
    S.FuseLow = 0xEF;
    S.FuseHigh = 0xD9;
    S.FuseExt = 0xFF;
    S.AktPort = 1;
    S.Baud = 115200;
    S.Language = DEUTSCH;
    for (std::string& Name : S.FileNameAry)
        Name.clear();
    S.Dummy1 = 0;
    S.KestoCrmPrtNr = 2;
    S.AktVlSerNr = 1000;
}

bool ParseDefaultData(Settings& S, std::string_view Text) {
    LineReader Lines(SkipBom(Text), SETTING_TEXT_MAX);
    bool Stopped = false;
    bool Damaged = false;
    VisitLines(S, [&](auto& Value) {
        if (Stopped) return;
        const auto Line = Lines.Next();
        if (!Line) {
            Stopped = true;
            return;
        }
        if constexpr (std::is_same_v<std::decay_t<decltype(Value)>, std::string>) {
            Value.assign(*Line);
        } else if (!ParseNumber(*Line, Value)) {
            Stopped = true;
            Damaged = true;
        }
    });
    return !Damaged;
}

std::string FormatDefaultData(const Settings& S) {
    std::string Out;
    VisitLines(S, [&](const auto& Value) {
        if constexpr (std::is_same_v<std::decay_t<decltype(Value)>, std::string>) {
            Out += OneLine(Value);
        } else {
            Out += std::to_string(Value);
        }
        Out += "\r\n";
    });
    return Out;
}

std::string LoadDefaultData(Settings& S, const ProgramFolder& Folder) {
    SetDefaultData(S, Folder);
    S.SettingsFileKept = false;
    const std::filesystem::path Path = Folder.File(SETTINGS_FILE_NAME);
    std::vector<char> Text;
    ReadStatus Status = ReadWholeFile(PathToUtf8(Path), Text);
    // Only a file that is not there is created; one that exists but cannot be read is left alone.
    std::error_code Ec;
    if (Status == ReadStatus::OpenFailed && !std::filesystem::exists(Path, Ec)) {
        if (!SaveDefaultData(S, Folder)) return {};
        Status = ReadWholeFile(PathToUtf8(Path), Text);
    }
    const std::string_view Content(Text.data(), Text.size());
    if (Status == ReadStatus::Ok && ParseDefaultData(S, Content)) return {};
    // The save at the end of the run would put defaults over values that were only misread:
    // they are kept beside it first, or the file is not replaced at all.
    if (Status == ReadStatus::Ok && ReplaceFile(Folder.File(SETTINGS_BACKUP_NAME), Content))
        return Msg(S.Language, "DefaultW.dat could not be read; it is kept as DefaultW.dat.bak.",
                   "DefaultW.dat konnte nicht gelesen werden; es ist als DefaultW.dat.bak aufbewahrt.");
    S.SettingsFileKept = true;
    return Msg(S.Language,
               "DefaultW.dat could not be read; it is left as it is and the settings are not saved.",
               "DefaultW.dat konnte nicht gelesen werden; die Datei bleibt unverändert, die Einstellungen "
               "werden nicht gespeichert.");
}

bool SaveDefaultData(const Settings& S, const ProgramFolder& Folder) {
    if (S.SettingsFileKept) return false;
    return ReplaceFile(Folder.File(SETTINGS_FILE_NAME), FormatDefaultData(S));
}

void SetAktFileInQuickList(Settings& S) {
    if (std::string_view(S.AktFileName) <= std::string_view(" ")) return;
    const auto Copy = [&S](std::size_t To, std::size_t From) {
        S.FileNameAry[To] = S.FileNameAry[From];
        S.FileFormatAry[To] = S.FileFormatAry[From];
        S.ProzTypAry[To] = S.ProzTypAry[From];
        S.FuseAry[To] = S.FuseAry[From];
    };
    constexpr std::size_t N = QUICK_LIST_LEN;
    // Remove an entry of the same name; the last entry stays and is pushed out below.
    std::size_t I = 0;
    while (I < N && S.FileNameAry[I] != S.AktFileName)
        ++I;
    for (; I + 1 < N; ++I)
        Copy(I, I + 1);
    for (std::size_t J = N - 1; J > 0; --J)
        Copy(J, J - 1);
    S.FileNameAry[0] = S.AktFileName;
    S.FileFormatAry[0] = S.FileFormat;
    S.ProzTypAry[0] = S.ProzTyp;
    S.FuseAry[0] = PackFuses(S.FuseLow, S.FuseHigh, S.FuseExt);
}

} // namespace vortan
