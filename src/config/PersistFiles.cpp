#include "config/PersistFiles.h"

#include "base/FileIo.h"
#include "base/FileLock.h"
#include "base/FileRead.h"
#include "base/Utf8Path.h"
#include "config/FileFormat.h"
#include "config/ProzFileAss.h"

#include <cstdio>
#include <memory>
#include <string_view>
#include <vector>

namespace vortan {
namespace {

constexpr std::size_t LINE_TEXT_MAX = 255;

// A line that cannot be written whole is not written at all, so the next one starts on a line of
// its own.
bool AppendLine(const std::filesystem::path& Path, const std::string& Line) {
    return AppendWhole(Path, Line + "\r\n");
}

std::string TimeText(const char* Format, const std::tm& When) {
    char Buf[128];
    const std::size_t N = std::strftime(Buf, sizeof Buf, Format, &When);
    return std::string(Buf, N);
}

// The whole content of an open file, in one read.
bool ReadAll(std::FILE* F, std::string& Out) {
    if (std::fseek(F, 0, SEEK_END) != 0) return false;
    const long Size = std::ftell(F);
    if (Size < 0 || std::fseek(F, 0, SEEK_SET) != 0) return false;
    Out.resize(static_cast<std::size_t>(Size));
    return std::fread(Out.data(), 1, Out.size(), F) == Out.size();
}

} // namespace

std::string RecordNotWrittenText(int32_t Language) {
    return Msg(
        Language,
        "HistoryW.TXT or PrFileAssW.TXT could not be written (program folder not writable or full); this "
        "run is not recorded there.",
        "HistoryW.TXT oder PrFileAssW.TXT konnte nicht geschrieben werden (Programmordner schreibgeschützt "
        "oder voll); dieser Lauf ist dort nicht vermerkt.");
}

std::string HistoryLine(const std::string& AktFileName, const std::tm& When) {
    return "Prog-Datum/Zeit : " + TimeText("%x", When) + "/" + TimeText("%X", When) +
           "  Datei : " + AktFileName;
}

std::string LogLine(const std::string& Txt, int32_t Data) {
    std::string Line = Txt.substr(0, LINE_TEXT_MAX);
    if (Data != NO_LOG_DATA) Line += "  " + std::to_string(Data);
    return Line;
}

bool AppendHistoryFile(const Settings& S, const ProgramFolder& Folder) {
    const std::time_t Now = std::time(nullptr);
    // One thread only; localtime's shared buffer is not a concern here.
    const std::tm* Local = std::localtime(&Now);
    if (!Local) return false;
    return AppendLine(Folder.File(HISTORY_FILE_NAME), HistoryLine(S.AktFileName, *Local));
}

bool AppendLogFile(const ProgramFolder& Folder, const std::string& Txt, int32_t Data) {
    return AppendLine(Folder.File(LOG_FILE_NAME), LogLine(Txt, Data));
}

bool SetProzFileAss(const Settings& S, const ProgramFolder& Folder) {
    const std::string Key = ProzFileAssKey(S.AktFileName);
    // A record holds 150 characters of the path; a longer one could never be found again.
    if (Key.size() > PROZ_FILE_ASS_FN_MAX) return false;
    // Another process that records a file at the same time would otherwise put its new record at
    // the same place as this one. The lock creates the file when it is not there.
    const FileLock Lock(Folder.File(PROZ_FILE_ASS_NAME), LockKind::Exclusive);
    if (!Lock.Held()) return false;
    FilePtr F = OpenFile(Folder.File(PROZ_FILE_ASS_NAME), "r+b");
    if (!F) return false;
    std::string Content;
    if (!ReadAll(F.get(), Content)) return false;
    const std::size_t Head = ProzFileAssHead(Content);
    TProzFileAss Found;
    int32_t Pos = FindProzFileAss(Content, Key, Found);
    // A new path goes behind the last whole record, over a cut-off tail if there is one.
    if (Pos < 0) Pos = static_cast<int32_t>((Content.size() - Head) / PROZ_FILE_ASS_SIZE);

    TProzFileAss R;
    R.FN = Key;
    R.FF = S.FileFormat;
    R.PT = S.ProzTyp;
    R.FL = S.FuseLow;
    R.FH = S.FuseHigh;
    R.FE = S.FuseExt;
    const ProzFileAssBytes Bytes = EncodeProzFileAss(R);
    const auto Offset =
        static_cast<long>(Head) + static_cast<long>(Pos) * static_cast<long>(PROZ_FILE_ASS_SIZE);
    bool Ok = std::fseek(F.get(), Offset, SEEK_SET) == 0 &&
              std::fwrite(Bytes.data(), 1, Bytes.size(), F.get()) == Bytes.size();
    Ok = std::fflush(F.get()) == 0 && Ok;
    return std::fclose(F.release()) == 0 && Ok;
}

std::string GetProzFileAss(Settings& S, const ProgramFolder& Folder, bool* Taken) {
    if (Taken) *Taken = false;
    std::vector<char> Content;
    {
        // Never half of a record that another process is writing.
        const FileLock Lock(Folder.File(PROZ_FILE_ASS_NAME), LockKind::Shared);
        if (!Lock.Held()) return {};
        if (ReadWholeFile(PathToUtf8(Folder.File(PROZ_FILE_ASS_NAME)), Content) != ReadStatus::Ok) return {};
    }
    TProzFileAss Found;
    if (FindProzFileAss(std::string_view(Content.data(), Content.size()), S.AktFileName, Found) < 0)
        return {};
    // A record naming no format would load the file as nothing.
    if (Found.FF < BinFile || Found.FF > MotS3) return {};
    // A fuse value of more than a byte would be cut to its low byte on the way to the chip.
    if (!FusesAreBytes(Found))
        return Msg(S.Language,
                   "PrFileAssW.TXT holds no valid fuse bytes for this file; its entry is not used.",
                   "PrFileAssW.TXT enthält für diese Datei keine gültigen Fuse-Bytes; der Eintrag wird nicht "
                   "verwendet.");
    S.FileFormat = Found.FF;
    S.ProzTyp = Found.PT;
    S.FuseLow = Found.FL;
    S.FuseHigh = Found.FH;
    S.FuseExt = Found.FE;
    if (Taken) *Taken = true;
    return {};
}

} // namespace vortan
