// identify, program, verify, read, erase and lock: the programming window's, the verify and
// read-back windows' and the main menu's sequences on the command line.
#include "cli/BoxCommands.h"
#include "cli/CliArgs.h"
#include "cli/CliView.h"
#include "config/Catalogue.h"
#include "config/PersistFiles.h"
#include "formats/RWFiles.h"
#include "programming/Prog.h"
#include "programming/TargetCommands.h"
#include "programming/UReadAvr.h"
#include "programming/Verify.h"

namespace vortan::cli {
namespace {

Outcome Failed(std::string Message) {
    return {EXIT_FAILED, std::move(Message), 0, 0};
}

Outcome BadUsage(Session& Ses, const char* German) {
    return {EXIT_USAGE, Ses.T(German), 0, 0};
}

// Loads the file with processor and fuses as the command line says; an outcome when that failed.
std::optional<Outcome> LoadImage(CommandRun& R) {
    Session& Ses = R.Ses;
    if (const std::string Msg = LoadForTarget(Ses, R.A); !Msg.empty()) return Failed(Msg);
    if (!ApplyProcessor(Ses, R.A)) return BadUsage(Ses, "Unbekannter Prozessor");
    if (const auto F = R.A.Value("--fuses")) {
        const auto Fuses = ParseFuses(*F);
        if (!Fuses) return BadUsage(Ses, "Ungültige Fuse-Bytes");
        Ses.S.FuseLow = (*Fuses)[0];
        Ses.S.FuseHigh = (*Fuses)[1];
        if (Fuses->size() > 2) Ses.S.FuseExt = (*Fuses)[2];
    }
    if (Ses.Mem.MemStopAdr < MIN_DATA_ADR) return Failed(Ses.T("Keine Daten im Puffer --> Daten laden."));
    return std::nullopt;
}

Outcome TargetOutcome(Session& Ses, const TargetCmdResult& Res, const char* DoneText) {
    switch (Res.End) {
    case TargetCmdEnd::Done:
        return {EXIT_DONE, Ses.T(DoneText), 0, 0};
    case TargetCmdEnd::NoTarget:
        return Failed(Ses.T("Keine Verbindung um AVR-Prozessor"));
    default:
        return Failed(Res.Error);
    }
}

std::string StorageSize(int32_t FlashCode) {
    switch (FlashCode) {
    case 38:
        return "2 MByte";
    case 40:
        return "8 MByte";
    default:
        return "code " + std::to_string(FlashCode);
    }
}

} // namespace

double SecondsSince(std::chrono::steady_clock::time_point Start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
}

Outcome RunIdentify(CommandRun& R) {
    Session& Ses = R.Ses;
    return Ses.Converse([&](LinkSession& Link) -> Outcome {
        const Settings& S = Ses.S;
        std::string Text;
        if (S.ProgrTyp == VORTAN_BL) {
            Text = Ses.T("Box: VORTAN im Bootloader") + "\n";
        } else {
            Text = "Box: VORTAN (" + std::to_string(S.ProgrTyp) + ")\n";
            Text += "Firmware: " + std::to_string(S.PgVers) + "\n";
            Text += "Bootloader: " + std::to_string(S.PgBlVers) + "\n";
            Text += Ses.T("Speicher") + ": " + StorageSize(S.FlashCode) + "\n";
        }
        const bool Target = S.ProgrTyp != VORTAN_BL && Ses.Prog.InitProgMode();
        // Identifying must not leave the board held in reset.
        if (Target) Link.Target = TargetAfterRun::Release;
        Text += Ses.T("Ziel") + ": " + Ses.T(Target ? "antwortet" : "keine Antwort");
        return {EXIT_DONE, Text, 0, 0};
    });
}

Outcome RunProgram(CommandRun& R) {
    Session& Ses = R.Ses;
    if (auto Bad = LoadImage(R)) return *Bad;
    return Ses.Converse([&](LinkSession& Link) -> Outcome {
        AvrJob J = Ses.Job(Link);
        const ProgChoices Choices{false, !R.A.Flag("--no-erase"), R.A.Flag("--verify"),
                                  !R.A.Flag("--no-lock"), !R.A.Flag("--keep-reset")};
        const int64_t Bytes = ProgStopAdr(J) + 1;
        CliView V(R.Err, R.Bar, Bytes);
        const auto Start = std::chrono::steady_clock::now();
        CatchInterrupt();
        const bool Ok = RunProgAvr(J, Choices, V);
        V.EndBar();
        if (Ok) {
            SetProzFileAss(Ses.S, Ses.Folder);
            return {EXIT_DONE, V.LastStatus, Bytes, SecondsSince(Start)};
        }
        // The run has closed the link; a cancelled target is let go, as after every other end.
        if (Interrupted()) {
            ResetPulse(J);
            return {EXIT_FAILED, V.LastStatus, 0, SecondsSince(Start)};
        }
        return {EXIT_FAILED, V.FirstError.empty() ? V.LastStatus : V.FirstError, 0, SecondsSince(Start)};
    });
}

Outcome RunVerify(CommandRun& R) {
    Session& Ses = R.Ses;
    if (auto Bad = LoadImage(R)) return *Bad;
    if (std::string Refusal = UnknownPartRefusal(Ses.S); !Refusal.empty()) return Failed(Refusal);
    return Ses.Converse(
        [&](LinkSession& Link) -> Outcome {
            AvrJob J = Ses.Job(Link);
            const int64_t Bytes = ProgStopAdr(J) + 1;
            CliView V(R.Err, R.Bar, Bytes);
            const auto Start = std::chrono::steady_clock::now();
            const bool Same = VerifyAvr(J, V);
            V.EndBar();
            if (!Same)
                return {EXIT_FAILED, Ses.T("Fehler beim Vergleich !!! (Lock-Bits ?!?!)"), 0,
                        SecondsSince(Start)};
            return {EXIT_DONE, Ses.T("Daten stimmen mit Puffer ueberein !!!"), Bytes, SecondsSince(Start)};
        },
        TargetAfterRun::Release);
}

Outcome RunRead(CommandRun& R) {
    Session& Ses = R.Ses;
    if (!ApplyProcessor(Ses, R.A)) return BadUsage(Ses, "Unbekannter Prozessor");
    int32_t Format = Ses.S.FileFormat;
    if (const auto F = R.A.Value("--format")) {
        const auto Parsed = ParseFormat(*F);
        if (!Parsed) return BadUsage(Ses, "Unbekanntes Format");
        Format = *Parsed;
    }
    if (std::string Refusal = UnknownPartRefusal(Ses.S); !Refusal.empty()) return Failed(Refusal);
    return Ses.Converse(
        [&](LinkSession& Link) -> Outcome {
            AvrJob J = Ses.Job(Link);
            const int64_t Bytes = GetProzSizeInByte(Ses.S.ProzTyp);
            CliView V(R.Err, R.Bar, Bytes);
            const auto Start = std::chrono::steady_clock::now();
            const int32_t End = ReadAvr(J, V);
            V.EndBar();
            if (End != READ_COMPLETE) return Failed(ReadAvrFailure(End, Ses.S.Language));
            // Only a complete image is written, so a failed read never replaces the file.
            if (const std::string Msg = SaveFile(Ses.Mem, R.A.Positional[0], Format, Ses.S.Language);
                !Msg.empty())
                return Failed(Msg);
            return {EXIT_DONE, Ses.T("Alle Daten eingelesen und gespeichert !!!"), Bytes,
                    SecondsSince(Start)};
        },
        TargetAfterRun::Release);
}

Outcome RunErase(CommandRun& R) {
    Session& Ses = R.Ses;
    if (!ApplyProcessor(Ses, R.A)) return BadUsage(Ses, "Unbekannter Prozessor");
    return Ses.Converse([&](LinkSession& Link) -> Outcome {
        const TargetCmdResult Res = EraseTarget(Ses.Prog, Ses.S);
        if (Res.End == TargetCmdEnd::Done) Link.Target = TargetAfterRun::Release;
        return TargetOutcome(Ses, Res, "AVR-Prozessor ist geloescht !!!");
    });
}

Outcome RunLock(CommandRun& R) {
    Session& Ses = R.Ses;
    if (!ApplyProcessor(Ses, R.A)) return BadUsage(Ses, "Unbekannter Prozessor");
    return Ses.Converse([&](LinkSession& Link) -> Outcome {
        const TargetCmdResult Res = LockTarget(Ses.Prog, Ses.S, MENU_LOCK_BITS);
        if (Res.End == TargetCmdEnd::Done) Link.Target = TargetAfterRun::Release;
        return TargetOutcome(Ses, Res, "Lock-Bits des AVR-Prozessors wurden gesetzt !!!");
    });
}

} // namespace vortan::cli
