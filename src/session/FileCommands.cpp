#include "session/FileCommands.h"

#include "base/FileRead.h"
#include "base/Utf8Path.h"
#include "config/Catalogue.h"
#include "config/PersistFiles.h"
#include "formats/RWFiles.h"
#include "programming/AvrJob.h"

#include <filesystem>

namespace vortan {
namespace {

std::string PathTooLong(int32_t Language) {
    return Msg(Language, "File name too long (max. 255 characters)", "Dateiname zu lang (max. 255 Zeichen)");
}

} // namespace

std::string TakeObjectFile(AppState& A, const std::string& Path) {
    A.Set.AktFileName = Path;
    A.Set.AktFilePath = PathToUtf8(PathFromUtf8(Path).parent_path() / "");
    bool Taken = false;
    std::string Note = GetProzFileAss(A.Set, A.Folder, &Taken);
    A.PartFrom = Taken ? PartSource::Record : PartSource::Settings;
    return Note;
}

std::string LoadObjectFile(AppState& A) {
    std::string Error = LoadFile(A.Mem, A.Set.AktFileName, A.Set.FileFormat, A.Set.Language);
    if (Error.empty() && TakeDescriptorTarget(A.Set, A.Mem.Desc)) A.PartFrom = PartSource::Descriptor;
    return Error;
}

OpenedFile OpenObjectFile(AppState& A, const std::string& Path) {
    if (Path.size() > MAX_PATH_LEN) return {PathTooLong(A.Set.Language), {}};
    std::string Note = TakeObjectFile(A, Path);
    return {LoadObjectFile(A), std::move(Note)};
}

std::string ChooseProcessor(AppState& A, int32_t Code) {
    const int32_t L = A.Set.Language;
    if (A.Mem.Desc.ProzNummer > 0)
        return Msg(L, "The file names its processor (File Info); it is not replaced",
                   "Die Datei nennt ihren Prozessor (File Info); er wird nicht ersetzt");
    if (GetProzSizeInByte(Code) <= 0) return Msg(L, "Unknown processor", "Unbekannter Prozessor");
    A.Set.ProzTyp = Code;
    if (A.Set.AktFileName.empty()) return {};
    if (!SetProzFileAss(A.Set, A.Folder))
        return Msg(L, "The processor applies, but PrFileAssW.TXT could not remember it for this file",
                   "Der Prozessor gilt, PrFileAssW.TXT konnte ihn für diese Datei aber nicht merken");
    A.PartFrom = PartSource::Record;
    return {};
}

std::string AddObjectFile(AppState& A, const std::string& Path) {
    if (Path.size() > MAX_PATH_LEN) return PathTooLong(A.Set.Language);
    A.Mem.ClrMemFlg = false;
    std::string Error = LoadFile(A.Mem, Path, A.Set.FileFormat, A.Set.Language);
    A.Mem.ClrMemFlg = true;
    return Error;
}

std::string SaveObjectFile(AppState& A, const std::string& Path) {
    if (Path.size() > MAX_PATH_LEN) return PathTooLong(A.Set.Language);
    std::string Error = SaveFile(A.Mem, Path, A.Set.FileFormat, A.Set.Language);
    if (Error.empty()) A.Set.AktFileName = Path;
    return Error;
}

std::string LoadQuickFile(AppState& A, int N) {
    Settings& S = A.Set;
    const auto I = static_cast<std::size_t>(N - 1);
    S.AktFileName = S.FileNameAry[I];
    S.FileFormat = S.FileFormatAry[I];
    S.ProzTyp = S.ProzTypAry[I];
    S.FuseLow = S.FuseAry[I] & 255;
    S.FuseHigh = (S.FuseAry[I] >> 8) & 255;
    S.FuseExt = (S.FuseAry[I] >> 16) & 255;
    return LoadObjectFile(A);
}

void ClearQuickList(Settings& S) {
    S.FileNameAry.fill({});
    S.FileFormatAry.fill(2);
    S.ProzTypAry.fill(1);
    S.FuseAry.fill(0);
}

} // namespace vortan
