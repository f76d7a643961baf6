#include "cli/CliCommands.h"

#include "config/Catalogue.h"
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

int RunCommand(const CliArgs& A, MemImage& Mem, std::ostream& Out, std::ostream& Err) {
    if (A.Cmd == Command::Help) {
        Out << USAGE;
        return 0;
    }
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
