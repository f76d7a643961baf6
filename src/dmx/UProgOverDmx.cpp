#include "dmx/UProgOverDmx.h"

#include "base/WordCode.h"
#include "config/Catalogue.h"
#include "config/LangText.h"
#include "config/SettingsFile.h"
#include "formats/RWFiles.h"

#include <cstdint>

namespace vortan {
namespace {

constexpr TextPair DMX_MESSAGES[] = {
    {"Programmer nicht bereit", "Programmer not ready"},
    {"Speicher im AVR loeschen ...", "Erase AVR ..."},
    {"Speicher im AVR programmieren ...", "Program AVR memory ...."},
    {"Programmierung beendet !", "Programming finished !"},
    {"Main-CPU starten...", "Start Main-CPU..."},
    {"Bootloader starten ...", "Start boot loader..."},
    {"Programmierung abgebrochen !", "Programming canceled"},
    {"Prog.Buffer im VORTAN leert sich nicht --> Programmierung abgebrochen !",
     "Prog. buffer of the VORTAN does not empty --> programming stopped !"},
    {"VORTAN meldet keinen Prog.Buffer-Stand --> Programmierung abgebrochen !",
     "The VORTAN reports no prog. buffer level --> programming stopped !"},
    {"VORTAN antwortet nicht mehr --> Start der Main-CPU nicht bestätigt !",
     "The VORTAN no longer answers --> start of the main CPU not confirmed !"},
    {"Daten gesendet --> die Geräte bestätigen den Empfang nicht",
     "Data sent --> the fixtures do not confirm receipt"},
};

constexpr const char* STUCK_TEXT = "Prog.Buffer im VORTAN leert sich nicht --> Programmierung abgebrochen !";
constexpr const char* SILENT_TEXT = "VORTAN meldet keinen Prog.Buffer-Stand --> Programmierung abgebrochen !";
constexpr const char* GONE_TEXT = "VORTAN antwortet nicht mehr --> Start der Main-CPU nicht bestätigt !";
constexpr const char* SENT_TEXT = "Daten gesendet --> die Geräte bestätigen den Empfang nicht";

// Levels in percent: above this the stream pauses, below the other a page may be programmed.
constexpr int32_t LEVEL_PAUSE = 30;
constexpr int32_t LEVEL_EMPTY = 3;
constexpr int32_t LEVEL_POLL_WORDS = 8;
constexpr int32_t PAUSE_STEPS = 30;
constexpr int32_t POLL_WAIT_MS = 5;
constexpr int32_t ERASE_STEPS = 50;
constexpr int32_t ERASE_STEP_MS = 100;
constexpr int32_t PAGE_WAIT_MS = 50;
constexpr int32_t START_APP_WAIT_MS = 2000;

} // namespace

std::string ProgOverDmxLKorr(int32_t Language, std::string_view German) {
    return LKorr(DMX_MESSAGES, Untranslated::TextMissing, Language, German);
}

void UProgOverDmx::ClearAvrProgPointer() {
    Prog.SendByteOverTunnel(FBL_CLEAR_POINTER);
    AktAdr = 0;
}

void UProgOverDmx::SendWord(int32_t X1, int32_t X2) {
    const auto A = EncodeWordByte(static_cast<uint8_t>(X1));
    const auto B = EncodeWordByte(static_cast<uint8_t>(X2));
    Prog.Send4ByteOverTunnel(A[0], A[1], B[0], B[1]);
}

bool UProgOverDmx::SendPageData(int32_t PS, DmxProgress& P) {
    for (int32_t I = 1; I <= PS / 2; ++I) {
        const int32_t X1 = Mem.ByteAt(AktAdr);
        const int32_t X2 = Mem.ByteAt(AktAdr + 1);
        AktAdr += 2;
        SendWord(X1, X2);
        if (I % LEVEL_POLL_WORDS != 0) continue;
        int32_t L = Prog.GetPgDmxBufferLevel();
        P.BufferLevel(L);
        for (int32_t N = 0; N < PAUSE_STEPS && L > LEVEL_PAUSE; ++N) {
            L = Prog.GetPgDmxBufferLevel();
            P.BufferLevel(L);
            P.ProcessEvents();
            Com.DelayMs(POLL_WAIT_MS);
        }
        // A missing level is no room in the buffer: nothing says the words arrived.
        if (L < 0) return false;
        P.Position(AktAdr);
        P.ProcessEvents();
    }
    return true;
}

DmxRunEnd UProgOverDmx::ProgApplikation(DmxProgress& P) {
    // A draining buffer is polled without pause; only a level that did not fall costs a wait.
    int32_t Last = INT32_MAX;
    int32_t StuckMs = 0;
    for (;;) {
        const int32_t L = Prog.GetPgDmxBufferLevel();
        P.BufferLevel(L);
        P.ProcessEvents();
        if (L < 0) return DmxRunEnd::BoxSilent;
        if (L < LEVEL_EMPTY) break;
        if (L < Last) {
            StuckMs = 0;
        } else {
            if (StuckMs >= BUFFER_STUCK_MS) return DmxRunEnd::BufferStuck;
            Com.DelayMs(POLL_WAIT_MS);
            StuckMs += POLL_WAIT_MS;
        }
        Last = L;
    }
    Com.DelayMs(PAGE_WAIT_MS);
    Prog.SendByteOverTunnel(FBL_PROG_PAGE);
    Com.DelayMs(PAGE_WAIT_MS);
    return DmxRunEnd::Finished;
}

DmxRunEnd UProgOverDmx::Run(bool SameVersion, DmxProgress& P) {
    P.BufferLevel(0);
    P.Range(0, 100);
    P.Position(0);
    P.ProcessEvents();

    // The run starts on a freshly opened link; the session closes it.
    Link.Reopen();
    DmxRunEnd End = DmxRunEnd::NotReady;
    if (!Prog.TestProgrammerReady()) {
        P.Status(T("Programmer nicht bereit"), true);
    } else if (const std::string Error = LoadFile(Mem, S.AktFileName, S.FileFormat, S.Language);
               !Error.empty()) {
        // Nothing reaches the fixtures from an image that did not load.
        P.Status(Error, true);
        End = DmxRunEnd::LoadFailed;
    } else {
        GetDataInfo(Mem);
        P.ImageLoaded();
        End = Stream(SameVersion, P);
    }

    // The handshake also takes the box out of tunnel mode, so the stop pattern reaches the line.
    // The line answers nothing, so the box's answer is the only sign that it was still there to
    // pass the last bytes on.
    const bool BoxThere = Prog.InitProgrammer();
    Prog.StopBlOverDmx(Mem.Desc.GTypNr);
    if (End == DmxRunEnd::Finished && !BoxThere) {
        P.Status(T(GONE_TEXT), true);
        End = DmxRunEnd::BoxSilent;
    }
    // A fixture of another device type, or one that already runs this version, takes nothing,
    // and no fixture could say so: the last word is what is known.
    if (End == DmxRunEnd::Finished) P.Status(T(SENT_TEXT), false);
    return End;
}

DmxRunEnd UProgOverDmx::Stream(bool SameVersion, DmxProgress& P) {
    P.Status(T("Bootloader starten ..."), false);
    P.ProcessEvents();
    Prog.StartBlOverDmx(Mem.Desc.GTypNr);
    Prog.OpenDmxTunnel();

    ClearAvrProgPointer();
    const int32_t Vers = Mem.Desc.MainVersNr;
    if (SameVersion)
        SendWord(255, 255);
    else
        SendWord(Vers & 0xFF, (Vers / 256) & 0xFF);
    SendWord(0, 0);
    Prog.SendByteOverTunnel(FBL_VERSION_DONE);

    const int32_t PS = GetProzPageByte(S.ProzTyp);

    P.Status(T("Speicher im AVR loeschen ..."), false);
    P.ProcessEvents();
    Prog.SendByteOverTunnel(FBL_ERASE);
    for (int32_t I = 1; I <= ERASE_STEPS; ++I) {
        P.Position(2 * I);
        Com.DelayMs(ERASE_STEP_MS);
        P.ProcessEvents();
    }

    ClearAvrProgPointer();
    P.Status(T("Speicher im AVR programmieren ..."), false);
    P.Range(0, Mem.MemStopAdr);
    P.Position(0);

    bool Cancelled = false;
    do {
        const DmxRunEnd Page = SendPageData(PS, P) ? ProgApplikation(P) : DmxRunEnd::BoxSilent;
        if (Page != DmxRunEnd::Finished) {
            P.BufferLevel(0);
            P.Position(0);
            P.Status(T(Page == DmxRunEnd::BufferStuck ? STUCK_TEXT : SILENT_TEXT), true);
            return Page;
        }
        P.ProcessEvents();
        Cancelled = P.CancelRequested();
    } while (AktAdr <= Mem.MemStopAdr && !Cancelled);

    P.BufferLevel(0);
    DmxRunEnd End = DmxRunEnd::Cancelled;
    if (Cancelled) {
        P.Position(0);
        P.Status(T("Programmierung abgebrochen !"), false);
    } else {
        P.Position(AktAdr);
        P.Status(T("Programmierung beendet !"), false);
        P.ProcessEvents();
        Com.DelayMs(START_APP_WAIT_MS);
        P.Status(T("Main-CPU starten..."), false);
        Prog.SendByteOverTunnel(FBL_START_APP);
        End = DmxRunEnd::Finished;
    }
    SetAktFileInQuickList(S);
    return End;
}

} // namespace vortan
