#include "cli/CliCommands.h"

#include "config/Catalogue.h"
#include "formats/FormatOfFile.h"
#include "formats/RWFiles.h"

#include <ostream>

namespace vortan::cli {
namespace {

void Line(std::string& Out, const char* Name, const std::string& Value) {
    Out += Name;
    Out += ": ";
    Out += Value;
    Out += '\n';
}

void Line(std::string& Out, const char* Name, int32_t Value) {
    Line(Out, Name, std::to_string(Value));
}

} // namespace

std::string InfoText(const MemImage& Mem) {
    const DescriptorValues& D = Mem.Desc;
    std::string Out;
    Line(Out, "MemStartAdr", Mem.MemStartAdr);
    Line(Out, "MemStopAdr", Mem.MemStopAdr);
    Line(Out, "SigTyp", D.SigTyp);
    Line(Out, "DataInfo", D.DataInfo);
    Line(Out, "FileInfo", D.FileInfo);
    Line(Out, "MainVersNr", D.MainVersNr);
    Line(Out, "AppVersNr", D.AppVersNr);
    Line(Out, "AppVersMin", D.AppVersMin);
    const std::string ProzName = GetProzName(D.ProzNummer);
    Line(Out, "ProzNummer", std::to_string(D.ProzNummer) + (ProzName.empty() ? "" : " (" + ProzName + ")"));
    Line(Out, "ProzFuseL", D.ProzFuseL);
    Line(Out, "ProzFuseH", D.ProzFuseH);
    Line(Out, "ProzFuseE", D.ProzFuseE);
    Line(Out, "GTypNr", D.GTypNr);
    Line(Out, "AppBaudRate", D.AppBaudRate);
    Line(Out, "AppPageLen", D.AppPageLen);
    Line(Out, "AppPgPrgTi", D.AppPgPrgTi);
    Line(Out, "AppEraseTi", D.AppEraseTi);
    Line(Out, "AdrSignatur", D.AdrSignatur);
    return Out;
}

std::optional<CliArgs> FileCommandArgs(const BoxArgs& A, UsageProblem& P) {
    CliArgs F;
    F.Cmd = A.Command == "info" ? Command::Info : Command::Convert;
    F.In = A.Positional[0];
    if (F.Cmd == Command::Convert) F.Out = A.Positional[1];
    // Given, else the name's extension or a read file's content; info falls back to binary.
    const auto Pick = [&](const char* Option, const std::string& Path,
                          bool BinaryElse) -> std::optional<int32_t> {
        if (const auto V = A.Value(Option)) {
            const auto Format = ParseFormat(*V);
            if (!Format) P = {"Unbekanntes Format", std::string(Option) + " " + *V};
            return Format;
        }
        if (const auto Guessed = FormatOfFile(Path)) return Guessed;
        if (BinaryElse) return 0;
        P = {"Format am Namen nicht erkennbar --> angeben mit", std::string(Option) + " F (" + Path + ")"};
        return std::nullopt;
    };
    const auto From = Pick(F.Cmd == Command::Info ? "--format" : "--from", F.In, F.Cmd == Command::Info);
    if (!From) return std::nullopt;
    F.FromFormat = *From;
    if (F.Cmd == Command::Convert) {
        const auto To = Pick("--to", F.Out, false);
        if (!To) return std::nullopt;
        F.ToFormat = *To;
    }
    return F;
}

int RunCommand(const CliArgs& A, MemImage& Mem, std::ostream& Out, std::ostream& Err) {
    Mem.InitMemRout();
    const std::string LoadResult = LoadFile(Mem, A.In, A.FromFormat, A.Language);
    if (!LoadResult.empty()) {
        Err << LoadResult << '\n';
        return 1;
    }
    if (A.Cmd == Command::Info) {
        Out << InfoText(Mem);
        return 0;
    }
    const std::string SaveResult = SaveFile(Mem, A.Out, A.ToFormat, A.Language);
    if (!SaveResult.empty()) {
        Err << SaveResult << '\n';
        return 1;
    }
    return 0;
}

} // namespace vortan::cli
