// identify, program, verify, read, erase and lock: the programming window's, the verify and
// read-back windows' and the main menu's sequences on the command line.
#include "base/FileIo.h"
#include "base/Utf8Path.h"
#include "cli/BoxCommands.h"
#include "cli/CliArgs.h"
#include "cli/CliView.h"
#include "config/Catalogue.h"
#include "config/PersistFiles.h"
#include "formats/FormatOfFile.h"
#include "formats/RWFiles.h"
#include "programming/Prog.h"
#include "programming/ProgRun.h"
#include "programming/TargetCommands.h"
#include "programming/UReadAvr.h"
#include "programming/Verify.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

namespace vortan::cli {
namespace {

Outcome Failed(std::string Message) {
    return {EXIT_FAILED, std::move(Message), 0, 0};
}

// Exit status, message and failure fields of a run's end; Message stands in for the end's own
// text when that is empty.
Outcome Ended(Session& Ses, const RunEnd& End, const std::string& Message) {
    Outcome O{EXIT_FAILED, End.Message.empty() ? Message : End.Message, 0, 0};
    if (End.Cause == RunCause::Refused && End.Phase == RunPhase::Start) return O;
    if (End.Cause == RunCause::BoxGone) O.Exit = EXIT_NO_BOX;
    if (End.Cause == RunCause::Cancelled) O.Exit = EXIT_CANCELLED;
    std::string Text = Ses.T("Phase") + ": " + PhaseName(End.Phase);
    if (End.Address != NO_ADDRESS) {
        char Adr[16];
        std::snprintf(Adr, sizeof Adr, "%04Xh", static_cast<unsigned>(End.Address));
        Text += ", " + Ses.T("Adresse") + ": " + Adr;
    }
    Text += ", " + Ses.T("Ursache") + ": " + CauseName(End.Cause);
    O.Add("phase", JsonString(PhaseName(End.Phase)), Text);
    O.Add("address", End.Address == NO_ADDRESS ? "null" : std::to_string(End.Address));
    O.Add("cause", JsonString(CauseName(End.Cause)));
    return O;
}

Outcome BadUsage(Session& Ses, const char* German) {
    return {EXIT_USAGE, Ses.T(German), 0, 0};
}

// What the success message adds: the box cannot read fuses or lock bits back.
std::string WrittenNote(const Session& Ses, const ProgChoices& C) {
    if (C.Fuses && C.SetLock) return " (" + Ses.T("Fuses und Lock-Bits geschrieben, nicht prüfbar") + ")";
    if (C.Fuses) return " (" + Ses.T("Fuses geschrieben, nicht prüfbar") + ")";
    if (C.SetLock) return " (" + Ses.T("Lock-Bits geschrieben, nicht prüfbar") + ")";
    return {};
}

// The fuse bytes a run writes, low first, each with its JSON name and value.
struct FuseValue {
    const char* Name;
    std::string Hex;
};
std::vector<FuseValue> FuseValues(const Settings& S, uint8_t Which) {
    const std::pair<uint8_t, int32_t> Bytes[] = {
        {FUSE_LOW_BYTE, S.FuseLow}, {FUSE_HIGH_BYTE, S.FuseHigh}, {FUSE_EXT_BYTE, S.FuseExt}};
    const char* const Names[] = {"low", "high", "ext"};
    std::vector<FuseValue> Out;
    for (std::size_t I = 0; I < 3; ++I) {
        if ((Which & Bytes[I].first) == 0) continue;
        char B[8];
        std::snprintf(B, sizeof B, "%02X", static_cast<unsigned>(Bytes[I].second & 0xFF));
        Out.push_back({Names[I], B});
    }
    return Out;
}

std::string FuseText(const Session& Ses, const TargetPlan& Plan) {
    if (Plan.FuseBytes == 0) return Ses.T("nicht geschrieben");
    std::string Text;
    for (const FuseValue& F : FuseValues(Ses.S, Plan.FuseBytes))
        Text += (Text.empty() ? "" : " ") + F.Hex;
    return Text + ", " + Plan.FusesFrom;
}

std::string FuseJson(const Session& Ses, const TargetPlan& Plan) {
    std::string Json;
    for (const FuseValue& F : FuseValues(Ses.S, Plan.FuseBytes))
        Json += std::string(Json.empty() ? "" : ",") + "\"" + F.Name + "\":" + JsonString(F.Hex);
    return "{" + Json + "}";
}

// What became of bytes the run was asked to write: written once the run is done; not written
// when nobody asked, when nothing ran, or when the run ended before the phase that writes them
// (From); otherwise nothing can say.
const char* WriteState(bool Asked, const std::optional<RunEnd>& End, RunPhase From) {
    if (!Asked || !End) return "not written";
    if (End->Done()) return "written, not verifiable";
    return End->Phase < From ? "not written" : "not confirmed";
}

// Empty when Path can be written (created and removed again when it did not exist).
std::string CannotWrite(const std::string& Path) {
    std::error_code Ec;
    const std::filesystem::path P = PathFromUtf8(Path);
    const bool Existed = std::filesystem::exists(P, Ec);
    if (!OpenFile(P, "ab")) return std::strerror(errno);
    if (!Existed) std::filesystem::remove(P, Ec);
    return {};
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
    TargetPlan Plan;
    if (auto Bad = LoadForProgramming(Ses, R.A, Plan)) return *Bad;
    const ProgChoices Choices{false,
                              !R.A.Flag("--no-erase"),
                              !R.A.Flag("--no-verify"),
                              !R.A.Flag("--no-lock"),
                              !R.A.Flag("--keep-reset"),
                              Plan.FuseBytes != 0,
                              Plan.FuseBytes};
    // How the run ended; none when it never ran.
    std::optional<RunEnd> RunEnded;
    const auto Finish = [&](Outcome O) {
        ShowPlan(Ses, Plan, O);
        O.Add("fuses", JsonString(WriteState(Choices.Fuses, RunEnded, RunPhase::Write)),
              Ses.T("Fuses") + ": " + FuseText(Ses, Plan));
        O.Add("fuse_values", FuseJson(Ses, Plan));
        O.Add("lock", JsonString(WriteState(Choices.SetLock, RunEnded, RunPhase::Lock)));
        O.Add("verified", Choices.Verify && O.Exit == EXIT_DONE ? "true" : "false");
        return O;
    };
    // A partial image is no image: refused before anything reaches the target.
    const int64_t Flash = GetProzSizeInByte(Ses.S.ProzTyp);
    if (Flash > 0 && Ses.Mem.MemStopAdr + 1 > Flash)
        return Finish(Failed(Ses.T("Das Image ist größer als der Flash --> nichts programmiert") + " (" +
                             std::to_string(Ses.Mem.MemStopAdr + 1) + " > " + std::to_string(Flash) +
                             " Bytes)"));
    Outcome O = Ses.Converse([&](LinkSession& Link) -> Outcome {
        AvrJob J = Ses.Job(Link);
        const int64_t Bytes = ProgStopAdr(J) + 1;
        CliView V(R.Err, R.Bar, Bytes);
        const auto Start = std::chrono::steady_clock::now();
        const RunEnd End = RunProgAvr(J, Choices, V);
        RunEnded = End;
        V.EndBar();
        if (End.Done()) {
            // The record holds every fuse byte of the part: left as it was where this run did not
            // name them all, so that the settings' fuses never come back as the file's own.
            bool Recorded = J.HistoryWritten;
            if (Plan.FuseBytes == GetProzFuseBytes(Ses.S.ProzTyp))
                Recorded = SetProzFileAss(Ses.S, Ses.Folder) && Recorded;
            Outcome Done{EXIT_DONE, End.Message + WrittenNote(Ses, Choices), Bytes, SecondsSince(Start)};
            Done.Add("recorded", Recorded ? "true" : "false",
                     Recorded ? "" : RecordNotWrittenText(Ses.S.Language));
            return Done;
        }
        // The run has closed the link; a cancelled target is let go, as after every other end.
        if (End.Cause == RunCause::Cancelled) ResetTarget(J, TargetAfterRun::Release);
        Outcome Out = Ended(Ses, End, End.Message);
        Out.Seconds = SecondsSince(Start);
        return Out;
    });
    return Finish(std::move(O));
}

Outcome RunVerify(CommandRun& R) {
    Session& Ses = R.Ses;
    TargetPlan Plan;
    if (auto Bad = LoadForProgramming(Ses, R.A, Plan)) return *Bad;
    if (std::string Refusal = UnknownPartRefusal(Ses.S); !Refusal.empty()) return Failed(Refusal);
    Outcome O = Ses.Converse(
        [&](LinkSession& Link) -> Outcome {
            AvrJob J = Ses.Job(Link);
            const int64_t Bytes = ProgStopAdr(J) + 1;
            CliView V(R.Err, R.Bar, Bytes);
            V.Label(Ses.T("Prüfen"));
            const auto Start = std::chrono::steady_clock::now();
            const RunEnd End = VerifyAvr(J, V);
            V.EndBar();
            if (!End.Done()) {
                // A box that fell silent is no difference in the flash.
                const char* Text = End.Cause == RunCause::Cancelled ? "Vergleich abgebrochen"
                                   : End.Cause == RunCause::BoxGone || End.Cause == RunCause::NoReply
                                       ? "Keine Verbindung zum Programmer --> COM-Port pruefen"
                                       : "Fehler beim Vergleich !!! (Lock-Bits ?!?!)";
                Outcome Out = Ended(Ses, End, Ses.T(Text));
                Out.Seconds = SecondsSince(Start);
                return Out;
            }
            return {EXIT_DONE, Ses.T("Daten stimmen mit Puffer ueberein !!!"), Bytes, SecondsSince(Start)};
        },
        TargetAfterRun::Release);
    ShowPlan(Ses, Plan, O);
    return O;
}

Outcome RunRead(CommandRun& R) {
    Session& Ses = R.Ses;
    TargetPlan Plan;
    if (auto Bad = ApplyProcessor(Ses, R.A, Plan)) return *Bad;
    const std::string& OutFile = R.A.Positional[0];
    int32_t Format = FormatOfFile(OutFile).value_or(Ses.S.FileFormat);
    if (const auto F = R.A.Value("--format")) {
        const auto Parsed = ParseFormat(*F);
        if (!Parsed) return BadUsage(Ses, "Unbekanntes Format");
        Format = *Parsed;
    }
    if (std::string Refusal = UnknownPartRefusal(Ses.S); !Refusal.empty()) return Failed(Refusal);
    // The whole flash is read only when the file can take it.
    if (std::string Why = CannotWrite(OutFile); !Why.empty())
        return Failed(Ses.T("Datei nicht schreibbar") + ": " + Why);
    Outcome O = Ses.Converse(
        [&](LinkSession& Link) -> Outcome {
            AvrJob J = Ses.Job(Link);
            const int64_t Bytes = GetProzSizeInByte(Ses.S.ProzTyp);
            CliView V(R.Err, R.Bar, Bytes);
            V.Label(Ses.T("Lesen"));
            const auto Start = std::chrono::steady_clock::now();
            const RunEnd End = ReadAvr(J, V);
            V.EndBar();
            if (!End.Done()) return Ended(Ses, End, End.Message);
            // Only a complete image is written, so a failed read never replaces the file.
            if (const std::string Msg = SaveFile(Ses.Mem, OutFile, Format, Ses.S.Language); !Msg.empty())
                return Failed(Msg);
            return {EXIT_DONE, Ses.T("Alle Daten eingelesen und gespeichert !!!"), Bytes,
                    SecondsSince(Start)};
        },
        TargetAfterRun::Release);
    ShowPlan(Ses, Plan, O);
    return O;
}

Outcome RunErase(CommandRun& R) {
    Session& Ses = R.Ses;
    TargetPlan Plan;
    if (auto Bad = ApplyProcessor(Ses, R.A, Plan)) return *Bad;
    return Ses.Converse([&](LinkSession& Link) -> Outcome {
        const TargetCmdResult Res = EraseTarget(Ses.Prog, Ses.S);
        if (Res.End == TargetCmdEnd::Done) Link.Target = TargetAfterRun::Release;
        return TargetOutcome(Ses, Res, "AVR-Prozessor ist geloescht !!!");
    });
}

Outcome RunLock(CommandRun& R) {
    Session& Ses = R.Ses;
    TargetPlan Plan;
    if (auto Bad = ApplyProcessor(Ses, R.A, Plan)) return *Bad;
    return Ses.Converse([&](LinkSession& Link) -> Outcome {
        const TargetCmdResult Res = LockTarget(Ses.Prog, Ses.S, MENU_LOCK_BITS);
        if (Res.End == TargetCmdEnd::Done) Link.Target = TargetAfterRun::Release;
        return TargetOutcome(Ses, Res, "Lock-Bits des AVR-Prozessors wurden gesetzt !!!");
    });
}

} // namespace vortan::cli
