// dump: the viewer's dumps of target flash, box RAM and a storage sector as text.
#include "cli/BoxCommands.h"
#include "cli/CliView.h"
#include "config/Catalogue.h"
#include "viewer/ShRom.h"

namespace vortan::cli {

Outcome RunDump(CommandRun& R) {
    Session& Ses = R.Ses;
    const std::string& Area = R.A.Positional[0];
    const std::string& Where = R.A.Positional[1];
    const bool Sector = Area == "box-flash";
    if (!Sector && Area != "flash" && Area != "ram")
        return {EXIT_USAGE, Ses.T("Bereich muss flash, ram oder box-flash sein"), 0, 0};
    char* End = nullptr;
    const long Value = std::strtol(Where.c_str(), &End, Sector ? 10 : 16);
    if (Where.empty() || *End != '\0' || Value < 0 || Value > (Sector ? 127 : 0xFFFFFF))
        return {EXIT_USAGE,
                Ses.T(Sector ? "Sektor muss 0–127 sein" : "Adresse muss hexadezimal 0–FFFFFF sein"), 0, 0};
    auto Adr = static_cast<int32_t>(Value);
    // Past its end a part's flash reads again from 0, under addresses it does not have: only the
    // part on the cable says where that is, and the box cannot tell it.
    if (Area == "flash") {
        TargetPlan Plan;
        if (auto Bad = ApplyProcessor(Ses, R.A, Plan)) return *Bad;
        if (Plan.PartFrom.empty())
            return {
                EXIT_USAGE,
                Ses.T("Kein Prozessor genannt --> --proc NAME angeben (vortan-cli parts zeigt die Namen)"), 0,
                0};
        if (std::string Refusal = UnknownPartRefusal(Ses.S); !Refusal.empty())
            return {EXIT_FAILED, Refusal, 0, 0};
    } else if (R.A.Value("--proc")) {
        return {EXIT_USAGE, Ses.T("--proc gilt nur für flash"), 0, 0};
    }
    return Ses.Converse([&](LinkSession& Link) -> Outcome {
        // Ctrl-C stops the dump after its current line.
        CliView V(R.Err, R.Bar, Sector ? 16384 : 256);
        const BoxDump D = Area == "flash" ? ShowRom(Link, Adr, GetProzSizeInByte(Ses.S.ProzTyp), V)
                          : Sector        ? ShowFlash(Link, Adr, V)
                                          : ShowRam(Link, Adr, V);
        V.EndBar();
        if (Area == "flash") Link.Target = TargetAfterRun::Release;
        std::string Text;
        // The viewer's heading in the command line's language.
        for (const std::string& Line : D.Text.Lines)
            Text += Ses.T(Line) + "\n";
        // A JSON run carries the dump in its one object; otherwise it is the command's output.
        if (!R.A.G.Json) R.Out << Text;
        const std::string Error = ShRomLKorr(Ses.S.Language, D.Error);
        if (!D.Error.empty()) return {EXIT_FAILED, R.A.G.Json ? Text + Error : Error, 0, 0};
        return {EXIT_DONE, R.A.G.Json ? Text : std::string(), 0, 0};
    });
}

} // namespace vortan::cli
