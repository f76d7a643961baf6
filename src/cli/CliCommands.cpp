#include "cli/CliCommands.h"

#include "config/Catalogue.h"
#include "formats/FormatOfFile.h"
#include "formats/RWFiles.h"

#include <algorithm>

namespace vortan::cli {
namespace {

// One value: a "Name: value" line in the text, a member of the JSON object.
void Line(Outcome& O, const char* Name, const std::string& Value) {
    O.Add(Name, JsonString(Value), std::string(Name) + ": " + Value);
}

void Line(Outcome& O, const char* Name, int32_t Value) {
    O.Add(Name, std::to_string(Value), std::string(Name) + ": " + std::to_string(Value));
}

void AddInfo(const MemImage& Mem, Outcome& O) {
    const DescriptorValues& D = Mem.Desc;
    Line(O, "MemStartAdr", Mem.MemStartAdr);
    Line(O, "MemStopAdr", Mem.MemStopAdr);
    Line(O, "SigTyp", D.SigTyp);
    Line(O, "DataInfo", D.DataInfo);
    Line(O, "FileInfo", D.FileInfo);
    Line(O, "MainVersNr", D.MainVersNr);
    Line(O, "AppVersNr", D.AppVersNr);
    Line(O, "AppVersMin", D.AppVersMin);
    const std::string ProzName = GetProzName(D.ProzNummer);
    O.Add("ProzNummer", std::to_string(D.ProzNummer),
          "ProzNummer: " + std::to_string(D.ProzNummer) + (ProzName.empty() ? "" : " (" + ProzName + ")"));
    O.Add("ProzName", JsonString(ProzName));
    Line(O, "ProzFuseL", D.ProzFuseL);
    Line(O, "ProzFuseH", D.ProzFuseH);
    Line(O, "ProzFuseE", D.ProzFuseE);
    Line(O, "GTypNr", D.GTypNr);
    Line(O, "AppBaudRate", D.AppBaudRate);
    Line(O, "AppPageLen", D.AppPageLen);
    Line(O, "AppPgPrgTi", D.AppPgPrgTi);
    Line(O, "AppEraseTi", D.AppEraseTi);
    Line(O, "AdrSignatur", D.AdrSignatur);
}

} // namespace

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

Outcome RunCommand(const CliArgs& A, MemImage& Mem) {
    Mem.InitMemRout();
    if (std::string Msg = LoadFile(Mem, A.In, A.FromFormat, A.Language); !Msg.empty())
        return {EXIT_FAILED, std::move(Msg), 0, 0};
    Outcome O{EXIT_DONE, {}, std::max<int64_t>(0, int64_t{Mem.MemStopAdr} + 1), 0};
    if (A.Cmd == Command::Info) {
        AddInfo(Mem, O);
        return O;
    }
    if (std::string Msg = SaveFile(Mem, A.Out, A.ToFormat, A.Language); !Msg.empty())
        return {EXIT_FAILED, std::move(Msg), 0, 0};
    return O;
}

} // namespace vortan::cli
