#include "cli/Session.h"

#include "base/Utf8Path.h"
#include "cli/CliArgs.h"
#include "cli/CliTexts.h"
#include "config/Catalogue.h"
#include "config/PersistFiles.h"
#include "config/SettingsFile.h"
#include "formats/FormatOfFile.h"
#include "formats/RWFiles.h"
#include "programming/Prog.h"
#include "session/FileCommands.h"

#include <bit>
#include <filesystem>
#include <system_error>

namespace vortan::cli {

Session::Session(const GlobalOptions& G)
    : Home{G.Folder.empty() ? ChooseProgramFolder(ExecutableDir(), UserDirsFromEnvironment())
                            : ProgramFolder{PathFromUtf8(G.Folder)}},
      Port(Ports, [this](const std::string& Txt, int32_t Data) { AppendLogFile(Folder, Txt, Data); }) {
    if (std::string Note = LoadDefaultData(S, Folder); !Note.empty()) Notes.push_back(std::move(Note));
    if (G.Language != 0) S.Language = G.Language;
    if (G.Baud != 0) S.Baud = G.Baud;
    if (G.Port == "usb") {
        UsbOnly = true;
    } else if (G.Port.size() > 3 && G.Port.compare(0, 3, "COM") == 0 &&
               G.Port.find_first_not_of("0123456789", 3) == std::string::npos && G.Port.size() <= 6) {
        S.AktPort = std::stoi(G.Port.substr(3));
        // A name that maps to no device must not fall back to another port's box.
        if (GetPortName(S.AktPort) != G.Port || Ports.DevicePath(G.Port).empty())
            Refusal = Outcome{EXIT_USAGE,
                              T("Kein Gerät für") + " " + G.Port + " (ComPorts.txt, vortan-cli ports)", 0, 0};
    } else if (!G.Port.empty()) {
        Ports.Device = G.Port;
    }
    // A port named on the command line is the box meant, even while another answers on USB.
    Com.UsbFirst = G.Port.empty() || UsbOnly;
    std::error_code Ec;
    if (!G.Folder.empty() && !std::filesystem::is_directory(PathFromUtf8(G.Folder), Ec))
        Refusal = Outcome{EXIT_USAGE, T("Programmordner fehlt") + ": " + G.Folder, 0, 0};
}

std::string Session::T(std::string_view German) const {
    return CliText(S.Language, German);
}

std::optional<Outcome> Session::Unreachable() {
    if (UsbOnly && !Com.D2XXAkt) return Outcome{EXIT_NO_BOX, T("Kein VORTAN am USB gefunden"), 0, 0};
    if (Com.D2XXAkt) return std::nullopt;
    const std::string Name = GetPortName(S.AktPort);
    const std::string Path = Ports.DevicePath(Name);
    if (Path.empty() || !SerialDeviceExists(Path))
        return Outcome{EXIT_NO_BOX,
                       Ports.Device.empty() ? T("Kein Gerät für") + " " + Name : T("Kein Gerät") + " " + Path,
                       0, 0};
    return std::nullopt;
}

Outcome Session::Converse(const std::function<Outcome(LinkSession&)>& Work, TargetAfterRun Target) {
    Outcome Out;
    const BoxRun Run = RunBoxCommand(Prog,
                                     [&](LinkSession& Link) {
                                         // A box found on a COM port while the command line asked for USB is
                                         // not the box meant.
                                         if (auto No = Unreachable()) {
                                             Out = *No;
                                             Link.Target = TargetAfterRun::Keep;
                                             return;
                                         }
                                         Out = Work(Link);
                                     },
                                     {LinkSession::Identify::Yes, Target});
    if (Run.End == BoxRunEnd::Ran) {
        // Whatever a run saw after its box went away, the bench must learn that the box is gone.
        if (Run.Vanished && Out.Exit == EXIT_FAILED) Out.Exit = EXIT_NO_BOX;
        return Out;
    }
    if (Run.End == BoxRunEnd::PortHeld)
        return {EXIT_NO_BOX,
                PortHeldText(S.Language, Ports.Device.empty() ? GetPortName(S.AktPort) : Ports.Device,
                             Run.HeldBy),
                0, 0};
    if (auto No = Unreachable()) return *No;
    return {EXIT_NO_BOX, T("Keine Verbindung zum Programmer --> COM-Port pruefen"), 0, 0};
}

bool TakeFile(Session& Ses, const BoxArgs& A) {
    std::error_code Ec;
    const std::filesystem::path Abs = std::filesystem::absolute(PathFromUtf8(A.Positional[0]), Ec);
    if (std::string Note =
            TakeObjectFile(Ses.State, Ec ? A.Positional[0] : PathToUtf8(Abs.lexically_normal()));
        !Note.empty())
        Ses.Notes.push_back(std::move(Note));
    const auto F = A.Value("--format");
    if (!F) {
        // Without --format the name's extension decides, then the content, then the record.
        if (const auto Guessed = FormatOfFile(A.Positional[0])) Ses.S.FileFormat = *Guessed;
        return true;
    }
    const auto Format = ParseFormat(*F);
    if (Format) Ses.S.FileFormat = *Format;
    return Format.has_value();
}

std::string LoadForTarget(Session& Ses, const BoxArgs& A) {
    if (!TakeFile(Ses, A)) return Ses.T("Unbekanntes Format");
    Ses.Mem.InitMemRout();
    return LoadObjectFile(Ses.State);
}

namespace {

const char* SourceName(PartSource From) {
    switch (From) {
    case PartSource::Record:
        return "association record";
    case PartSource::Descriptor:
        return "descriptor";
    case PartSource::Settings:
        break;
    }
    return "";
}

Outcome Usage(const Session& Ses, std::string_view German) {
    return {EXIT_USAGE, Ses.T(German), 0, 0};
}

} // namespace

std::optional<Outcome> ApplyProcessor(Session& Ses, const BoxArgs& A, TargetPlan& Plan) {
    const auto Text = A.Value("--proc");
    if (!Text) return std::nullopt;
    const auto Code = ParseProcessor(*Text);
    if (!Code) return Usage(Ses, "Unbekannter Prozessor --> vortan-cli parts zeigt die Namen");
    Plan.PartFrom = "--proc";
    Ses.S.ProzTyp = *Code;
    return std::nullopt;
}

std::optional<Outcome> LoadForProgramming(Session& Ses, const BoxArgs& A, TargetPlan& Plan) {
    if (A.Flag("--no-fuses") && A.Value("--fuses"))
        return Usage(Ses, "--fuses und --no-fuses schließen sich aus");
    if (!TakeFile(Ses, A)) return Usage(Ses, "Unbekanntes Format");
    Ses.Mem.InitMemRout();
    if (std::string Msg = LoadObjectFile(Ses.State); !Msg.empty()) return Outcome{EXIT_FAILED, Msg, 0, 0};
    const std::string FileSource = SourceName(Ses.State.PartFrom);
    const int32_t FilePart = Ses.S.ProzTyp;
    if (auto Bad = ApplyProcessor(Ses, A, Plan)) return Bad;
    if (Plan.PartFrom.empty()) Plan.PartFrom = FileSource;
    if (Plan.PartFrom.empty())
        return Usage(Ses,
                     "Kein Prozessor genannt --> --proc NAME angeben, oder ein Descriptor-Block in der "
                     "Datei oder ein Eintrag in PrFileAssW.TXT nennt ihn (vortan-cli parts zeigt die Namen)");
    const uint8_t PartFuses = GetProzFuseBytes(Ses.S.ProzTyp);
    if (const auto F = A.Value("--fuses")) {
        const auto Fuses = ParseFuses(*F);
        if (!Fuses) return Usage(Ses, "Ungültige Fuse-Bytes");
        // Low, high, extended: as many as given, and only those the part has.
        int32_t* const Bytes[] = {&Ses.S.FuseLow, &Ses.S.FuseHigh, &Ses.S.FuseExt};
        uint8_t Named = 0;
        for (std::size_t I = 0; I < Fuses->size(); ++I) {
            *Bytes[I] = (*Fuses)[I];
            Named |= static_cast<uint8_t>(FUSE_LOW_BYTE << I);
        }
        if ((Named & ~PartFuses) != 0)
            return Outcome{EXIT_USAGE,
                           Ses.T("Mehr Fuse-Bytes als der Prozessor hat") + " (" +
                               GetProzName(Ses.S.ProzTyp) + ": " + std::to_string(std::popcount(PartFuses)) +
                               ")",
                           0, 0};
        Plan.FusesFrom = "--fuses";
        Plan.FuseBytes = Named;
    } else if (!A.Flag("--no-fuses") && !FileSource.empty() && Ses.S.ProzTyp == FilePart && PartFuses != 0) {
        // Fuses recorded for another part are no fuses for this one.
        Plan.FusesFrom = FileSource;
        Plan.FuseBytes = PartFuses;
    }
    if (Ses.Mem.MemStopAdr < MIN_DATA_ADR)
        return Outcome{EXIT_FAILED, Ses.T("Keine Daten im Puffer --> Daten laden."), 0, 0};
    return std::nullopt;
}

void ShowPlan(const Session& Ses, const TargetPlan& Plan, Outcome& O) {
    const Settings& S = Ses.S;
    const std::string Name = GetProzName(S.ProzTyp);
    O.Add("part", JsonString(Name),
          Ses.T("Prozessor") + ": " + Name + " (" + std::to_string(S.ProzTyp) + ")" +
              (Plan.PartFrom.empty() ? "" : ", " + Plan.PartFrom));
    O.Add("part_code", std::to_string(S.ProzTyp));
    O.Add("part_from", JsonString(Plan.PartFrom));
}

} // namespace vortan::cli
