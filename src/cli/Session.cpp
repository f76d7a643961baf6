#include "cli/Session.h"

#include "base/Utf8Path.h"
#include "cli/CliArgs.h"
#include "cli/CliTexts.h"
#include "config/PersistFiles.h"
#include "config/SettingsFile.h"
#include "formats/RWFiles.h"
#include "session/FileCommands.h"

#include <filesystem>
#include <system_error>

namespace vortan::cli {

Session::Session(const GlobalOptions& G)
    : Home{G.Folder.empty() ? ExecutableDir() : PathFromUtf8(G.Folder)},
      Port(Ports, [this](const std::string& Txt, int32_t Data) { AppendLogFile(Folder, Txt, Data); }) {
    if (std::string Note = LoadDefaultData(S, Folder); !Note.empty()) Notes.push_back(std::move(Note));
    if (G.Language != 0) S.Language = G.Language;
    if (G.Baud != 0) S.Baud = G.Baud;
    if (G.Port == "usb") {
        UsbOnly = true;
    } else if (G.Port.size() > 3 && G.Port.compare(0, 3, "COM") == 0 &&
               G.Port.find_first_not_of("0123456789", 3) == std::string::npos && G.Port.size() <= 6) {
        S.AktPort = std::stoi(G.Port.substr(3));
    } else if (!G.Port.empty()) {
        Ports.Device = G.Port;
    }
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
                       T("Kein Gerät für") + " " + Name + (Path.empty() ? "" : " (" + Path + ")"), 0, 0};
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
    if (Run.End == BoxRunEnd::Ran) return Out;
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
    if (!F) return true;
    const auto Format = ParseFormat(*F);
    if (Format) Ses.S.FileFormat = *Format;
    return Format.has_value();
}

std::string LoadForTarget(Session& Ses, const BoxArgs& A) {
    if (!TakeFile(Ses, A)) return Ses.T("Unbekanntes Format");
    Ses.Mem.InitMemRout();
    return LoadObjectFile(Ses.State);
}

bool ApplyProcessor(Session& Ses, const BoxArgs& A) {
    const auto Text = A.Value("--proc");
    if (!Text) return true;
    const auto Code = ParseProcessor(*Text);
    if (!Code) return false;
    Ses.S.ProzTyp = *Code;
    return true;
}

} // namespace vortan::cli
