#pragma once
// The fader console's desk without its window: the channel array and the mirror of what the
// box last got, the send loop, blackout, the two automatic toggles, the fade and the scene
// files. The window moves faders and labels and calls in here from its buttons and timers.

#include "config/CoTypVar.h"
#include "dmx/SceneFile.h"
#include "protocol/LinkSession.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace vortan {

// The send loop covers DMX channels 1..511.
inline constexpr int DMX_SEND_COUNT = 511;
inline constexpr int FADER_COUNT = 24;
inline constexpr int QUICK_SCENE_COUNT = 4;
inline constexpr const char* WORK_SCENE_FILE = "StdDmxAry02.dat";
inline constexpr int32_t DMX_SEND_MS = 50;
// Toggle 1 switches every T tenths of a second, toggle 2 every 2.05 T after its first switch.
inline constexpr int32_t TOGGLE1_MS_PER_TENTH = 100;
inline constexpr int32_t TOGGLE2_MS_PER_TENTH = 205;
inline constexpr int32_t TOGGLE_TIME_MIN = 5;
inline constexpr int32_t TOGGLE_START_MS = 1000;

// "DmxQuickImage_11.dat" .. "DmxQuickImage_41.dat" for N = 1..4.
std::string QuickSceneFile(int N);
// What the console shows about the last channel sent: "Dat : 7     Adr 12".
std::string LdaText(int32_t Value, int32_t Index);

struct SentChannel {
    int32_t Index;
    int32_t Value;
};

class UFaderPult {
  public:
    // The process-wide console values (DmxStart, BlackoutAdr, ToggleAdr1/2, ToggleTime) are in S.
    explicit UFaderPult(Settings& S) : S(S) {}

    // true: every channel goes out again on the next send; false: what is in DmxAry counts as sent.
    void SC_DmxMirror(bool Scf);
    // A missing, unreadable or short file, or one holding a value outside 0..255, leaves the channels
    // as they are.
    bool LoadDmxImage(const std::filesystem::path& FN);
    bool SaveDmxImage(const std::filesystem::path& FN) const;
    // LoadDmxImage, and the message for the user when the file is there but was not taken.
    std::string LoadScene(const std::filesystem::path& FN);
    // The working scene as the console opens, with LoadScene's message. A file that is there and
    // was not taken is never written over: SaveWorkScene then leaves it as it is.
    std::string OpenWorkScene(const std::filesystem::path& FN);
    // The working scene as the console closes; false when it was not written.
    bool SaveWorkScene(const std::filesystem::path& FN) const;

    // Sends every channel 0..510 that differs from the mirror, in ascending order; the last one
    // sent, if any. The caller then updates the mirror.
    std::optional<SentChannel> SendChanged(LinkSession& Link);

    // Blackout on (Down) or off for the channel of the blackout spin (1-based).
    void Blackout(bool Down, int32_t SpinAdr);

    // Fade restarts from 0 upwards at 255 / (2 T) per send tick.
    void FadenChange(int32_t ToggleTimeSpin);
    // One fade step into the channel of FadeSpinAdr (1-based).
    void FadeStep(int32_t FadeSpinAdr);

    // Starts or stops toggle N (1 or 2) on the channel of SpinAdr (1-based).
    void FaderToggleClick(int N, int32_t SpinAdr);
    // One tick of toggle timer N; true when a channel changed.
    bool FaderToggleTimer(int N, int32_t SpinAdr, int32_t ToggleTimeSpin);

    DmxArray DmxAry{};
    DmxArray DmxMAry{};
    int32_t OldBlackout = -1;

    struct Toggle {
        bool Run = false;
        bool Flg = false;
        bool TimerOn = true; // the toggle timers tick from the start
        int32_t IntervalMs = TOGGLE_START_MS;
    };
    std::array<Toggle, 2> Toggles{};

    bool UpDownFade = true;
    int32_t FdVal = 0;
    double IncFd = 0;

  private:
    int32_t& ToggleAdr(int N) { return N == 1 ? S.ToggleAdr1 : S.ToggleAdr2; }
    void SetChannel(int32_t Index, int32_t Value);

    Settings& S;
    bool WorkSceneRefused = false;
};

} // namespace vortan
