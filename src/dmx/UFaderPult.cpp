#include "dmx/UFaderPult.h"

#include "base/FileIo.h"
#include "base/FileRead.h"
#include "base/Utf8Path.h"

#include <algorithm>
#include <cmath>

namespace vortan {

std::string QuickSceneFile(int N) {
    return "DmxQuickImage_" + std::to_string(N) + "1.dat";
}

std::string LdaText(int32_t Value, int32_t Index) {
    return "Dat : " + (std::to_string(Value) + "   ").substr(0, 3) + "   Adr " + std::to_string(Index + 1);
}

void UFaderPult::SC_DmxMirror(bool Scf) {
    if (Scf)
        DmxMAry.fill(-1);
    else
        DmxMAry = DmxAry;
}

bool UFaderPult::LoadDmxImage(const std::filesystem::path& FN) {
    return ReadSceneFile(FN, DmxAry);
}

bool UFaderPult::SaveDmxImage(const std::filesystem::path& FN) const {
    const SceneBytes Raw = EncodeScene(DmxAry);
    return ReplaceFile(FN, std::string_view(Raw.data(), Raw.size()));
}

std::string UFaderPult::LoadScene(const std::filesystem::path& FN) {
    std::error_code Ec;
    if (LoadDmxImage(FN) || !std::filesystem::exists(FN, Ec)) return {};
    const std::string Name = PathToUtf8(FN.filename());
    return Name + Msg(S.Language, " could not be loaded (unreadable, too short or a value above 255).",
                      " konnte nicht geladen werden (nicht lesbar, zu kurz oder ein Wert über 255).");
}

std::string UFaderPult::OpenWorkScene(const std::filesystem::path& FN) {
    const std::string Refused = LoadScene(FN);
    WorkSceneRefused = !Refused.empty();
    if (!WorkSceneRefused) return {};
    return Refused + Msg(S.Language, " The file is left as it is on exit.",
                         " Die Datei bleibt beim Beenden, wie sie ist.");
}

bool UFaderPult::SaveWorkScene(const std::filesystem::path& FN) const {
    return !WorkSceneRefused && SaveDmxImage(FN);
}

std::optional<SentChannel> UFaderPult::SendChanged(LinkSession& Link) {
    std::optional<SentChannel> Last;
    for (int32_t I = 0; I < DMX_SEND_COUNT; ++I) {
        const int32_t V = DmxAry[static_cast<std::size_t>(I)];
        if (V == DmxMAry[static_cast<std::size_t>(I)]) continue;
        Link.Prog.SetDmxDataByte(V, I);
        Last = SentChannel{I, V};
    }
    return Last;
}

void UFaderPult::SetChannel(int32_t Index, int32_t Value) {
    if (Index >= 0 && Index < DMX_ARY_LEN) DmxAry[static_cast<std::size_t>(Index)] = Value;
}

void UFaderPult::Blackout(bool Down, int32_t SpinAdr) {
    S.BlackoutAdr = SpinAdr - 1;
    if (S.BlackoutAdr < 0 || S.BlackoutAdr >= DMX_ARY_LEN) return;
    if (Down) {
        OldBlackout = DmxAry[static_cast<std::size_t>(S.BlackoutAdr)];
        SetChannel(S.BlackoutAdr, 0);
    } else if (OldBlackout >= 0) {
        // Only a value saved by a blackout is put back.
        SetChannel(S.BlackoutAdr, OldBlackout);
    }
}

void UFaderPult::FadenChange(int32_t ToggleTimeSpin) {
    UpDownFade = true;
    FdVal = 0;
    IncFd = 255.0 / (2.0 * ToggleTimeSpin);
}

void UFaderPult::FadeStep(int32_t FadeSpinAdr) {
    // nearbyint rounds halves to even, as the fade always did.
    if (UpDownFade) {
        FdVal = static_cast<int32_t>(std::nearbyint(FdVal + IncFd));
        if (FdVal > 255) {
            FdVal = 255;
            UpDownFade = false;
        }
    } else {
        FdVal = static_cast<int32_t>(std::nearbyint(FdVal - IncFd));
        if (FdVal < 0) {
            FdVal = 0;
            UpDownFade = true;
        }
    }
    SetChannel(FadeSpinAdr - 1, FdVal);
}

void UFaderPult::FaderToggleClick(int N, int32_t SpinAdr) {
    Toggle& Tg = Toggles[static_cast<std::size_t>(N - 1)];
    ToggleAdr(N) = SpinAdr;
    Tg.Run = !Tg.Run;
    if (Tg.Run) {
        // Before the first tick of a toggle timer the time is still unset; the spin's minimum holds.
        Tg.IntervalMs = std::max(S.ToggleTime, TOGGLE_TIME_MIN) * TOGGLE1_MS_PER_TENTH;
        Tg.TimerOn = true;
    } else {
        Tg.TimerOn = false;
        SetChannel(SpinAdr - 1, 0);
    }
}

bool UFaderPult::FaderToggleTimer(int N, int32_t SpinAdr, int32_t ToggleTimeSpin) {
    Toggle& Tg = Toggles[static_cast<std::size_t>(N - 1)];
    ToggleAdr(N) = SpinAdr;
    S.ToggleTime = ToggleTimeSpin;
    Tg.IntervalMs = S.ToggleTime * (N == 1 ? TOGGLE1_MS_PER_TENTH : TOGGLE2_MS_PER_TENTH);
    Tg.Flg = !Tg.Flg;
    if (!Tg.Run) return false;
    SetChannel(SpinAdr - 1, Tg.Flg ? 0 : 255);
    return true;
}

} // namespace vortan
