#include "cli/CliView.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <ostream>

#ifdef _WIN32
#include <windows.h>
#endif

namespace vortan::cli {
namespace {

volatile std::sig_atomic_t CancelFlag = 0;

#ifdef _WIN32
// Runs on a thread of its own; the run sees the flag at its next step.
BOOL WINAPI OnInterrupt(DWORD Event) {
    if (Event != CTRL_C_EVENT && Event != CTRL_BREAK_EVENT) return FALSE;
    CancelFlag = 1;
    return TRUE;
}
#else
extern "C" void OnInterrupt(int) {
    CancelFlag = 1;
}
#endif

constexpr int BAR_WIDTH = 30;

} // namespace

void CatchInterrupt() {
#ifdef _WIN32
    SetConsoleCtrlHandler(OnInterrupt, TRUE);
#else
    struct sigaction Act {};
    Act.sa_handler = OnInterrupt;
    sigemptyset(&Act.sa_mask);
    sigaction(SIGINT, &Act, nullptr);
#endif
}

bool Interrupted() {
    return CancelFlag != 0;
}

void CliView::Status(const std::string& Text, bool IsError) {
    LastStatus = Text;
    if (IsError && FirstError.empty()) FirstError = Text;
}

void CliView::ErrorBox(const std::string& Text) {
    if (FirstError.empty()) FirstError = Text;
}

void CliView::Range(int32_t NewMin, int32_t NewMax) {
    Min = NewMin;
    Max = NewMax;
    LastPercent = -1;
}

void CliView::Position(int32_t Pos) {
    if (!Bar || Max <= Min) return;
    const double Fraction = std::clamp(static_cast<double>(Pos - Min) / (Max - Min), 0.0, 1.0);
    const int Percent = static_cast<int>(Fraction * 100);
    if (Percent == LastPercent) return;
    LastPercent = Percent;
    Draw(Fraction);
}

void CliView::Draw(double Fraction) {
    const double Elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
    const auto Done = static_cast<int64_t>(Fraction * static_cast<double>(Bytes));
    const double Rate = Elapsed > 0 ? static_cast<double>(Done) / Elapsed : 0;
    const double Left = Rate > 0 ? static_cast<double>(Bytes - Done) / Rate : 0;
    const int Filled = static_cast<int>(Fraction * BAR_WIDTH);
    char Line[160];
    std::snprintf(Line, sizeof Line, "\r[%-*.*s] %3d%%  %lld B  %.1f kB/s  %d s left ", BAR_WIDTH, Filled,
                  "##############################", static_cast<int>(Fraction * 100),
                  static_cast<long long>(Done), Rate / 1000.0, static_cast<int>(Left + 0.5));
    Err << Line << std::flush;
    Drawn = true;
}

void CliView::EndBar() {
    if (!Drawn) return;
    Err << '\n' << std::flush;
    Drawn = false;
}

} // namespace vortan::cli
