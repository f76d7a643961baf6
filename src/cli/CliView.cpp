#include "cli/CliView.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <ostream>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/ioctl.h>
#include <unistd.h>
#endif

namespace vortan::cli {
namespace {

// The signal that asked the run to stop; 0 while none did.
volatile std::sig_atomic_t CancelFlag = 0;

#ifdef _WIN32
// Runs on a thread of its own; the run sees the flag at its next step.
BOOL WINAPI OnInterrupt(DWORD Event) {
    if (Event != CTRL_C_EVENT && Event != CTRL_BREAK_EVENT) return FALSE;
    CancelFlag = SIGINT;
    return TRUE;
}
#else
extern "C" void OnInterrupt(int Sig) {
    CancelFlag = Sig;
}
#endif

// The bar gives way to the phase's name and the figures, down to this.
constexpr int MIN_BAR = 10;
// So much of the phase's name is worth more than the figures' details.
constexpr std::size_t MIN_NAME = 13;

std::size_t Utf8Columns(const std::string& S) {
    return static_cast<std::size_t>(std::count_if(
        S.begin(), S.end(), [](char C) { return (static_cast<unsigned char>(C) & 0xC0) != 0x80; }));
}

// The first Columns characters of S, never cutting one in two.
std::string Utf8Prefix(const std::string& S, std::size_t Columns) {
    std::size_t Seen = 0;
    for (std::size_t I = 0; I < S.size(); ++I) {
        if ((static_cast<unsigned char>(S[I]) & 0xC0) == 0x80) continue;
        if (Seen++ == Columns) return S.substr(0, I);
    }
    return S;
}

// The status without the dots the window puts after a running phase.
std::string PhaseName(const std::string& Status) {
    const std::size_t End = Status.find_last_not_of(" .");
    return End == std::string::npos ? std::string() : Status.substr(0, End + 1);
}

} // namespace

int BarTerminal::TerminalColumns() {
#ifdef _WIN32
    CONSOLE_SCREEN_BUFFER_INFO Info;
    if (GetConsoleScreenBufferInfo(GetStdHandle(STD_ERROR_HANDLE), &Info))
        return Info.srWindow.Right - Info.srWindow.Left + 1;
#else
    winsize W{};
    if (ioctl(STDERR_FILENO, TIOCGWINSZ, &W) == 0 && W.ws_col > 0) return W.ws_col;
#endif
    return 80;
}

void CatchInterrupt() {
#ifdef _WIN32
    SetConsoleCtrlHandler(OnInterrupt, TRUE);
#else
    struct sigaction Act {};
    Act.sa_handler = OnInterrupt;
    sigemptyset(&Act.sa_mask);
    // Writes of the outcome go on; the waits on the box return early and look at the flag.
    Act.sa_flags = SA_RESTART;
    sigaction(SIGINT, &Act, nullptr);
    // What timeout, make and CI send: a run they stop lets the target go and says how it ended.
    sigaction(SIGTERM, &Act, nullptr);
#endif
}

bool Interrupted() {
    return CancelFlag != 0;
}

bool Terminated() {
    return CancelFlag == SIGTERM;
}

void CliView::Status(const std::string& Text, bool IsError) {
    LastStatus = Text;
    if (IsError && FirstError.empty()) FirstError = Text;
    if (!IsError) Phase = PhaseName(Text);
}

void CliView::Label(const std::string& Text) {
    Phase = Text;
}

void CliView::ErrorBox(const std::string& Text) {
    if (FirstError.empty()) FirstError = Text;
}

void CliView::Range(int32_t NewMin, int32_t NewMax) {
    Min = NewMin;
    Max = NewMax;
    LastPercent = -1;
    Start = Term.Now();
}

void CliView::Position(int32_t Pos) {
    // After Ctrl-C the bar stays where the run was: what the core does to end the phase is no
    // progress.
    if (!Bar || Max <= Min || Interrupted()) return;
    const double Fraction = std::clamp(static_cast<double>(Pos - Min) / (Max - Min), 0.0, 1.0);
    const int Percent = static_cast<int>(Fraction * 100);
    if (Percent == LastPercent) return;
    LastPercent = Percent;
    Draw(Fraction);
}

void CliView::Draw(double Fraction) {
    const double Elapsed = std::chrono::duration<double>(Term.Now() - Start).count();
    const auto Done = static_cast<int64_t>(Fraction * static_cast<double>(Bytes));
    const double Rate = Elapsed > 0 ? static_cast<double>(Done) / Elapsed : 0;
    const double Left = Rate > 0 ? static_cast<double>(Bytes - Done) / Rate : 0;
    const int Percent = static_cast<int>(Fraction * 100);
    const int Seconds = static_cast<int>(Left + 0.5);
    // The figures from the most to the fewest; the first that leaves the name room is drawn.
    char Tails[3][96];
    std::snprintf(Tails[0], sizeof Tails[0], " %3d%%  %lld B  %.1f kB/s  %d s left", Percent,
                  static_cast<long long>(Done), Rate / 1000.0, Seconds);
    std::snprintf(Tails[1], sizeof Tails[1], " %3d%%  %.1f kB/s  %d s", Percent, Rate / 1000.0, Seconds);
    std::snprintf(Tails[2], sizeof Tails[2], " %3d%%", Percent);
    // The last column stays empty: a terminal wraps a line that fills it.
    const int Width = std::max(Term.Columns - 1, 1);
    const int WantName = static_cast<int>(std::min<std::size_t>(Utf8Columns(Phase), MIN_NAME));
    std::string Tail = Tails[2];
    for (const char* T : Tails) {
        if (Width - static_cast<int>(std::string(T).size()) - MIN_BAR - 3 >= WantName) {
            Tail = T;
            break;
        }
    }
    const int ForName = Width - static_cast<int>(Tail.size()) - MIN_BAR - 2 - 1;
    const std::string Name =
        ForName > 0 ? Utf8Prefix(Phase, static_cast<std::size_t>(ForName)) : std::string();
    const int Head = Name.empty() ? 0 : static_cast<int>(Utf8Columns(Name)) + 1;
    const int BarWidth = std::max(Width - Head - static_cast<int>(Tail.size()) - 2, 0);
    const int Filled = static_cast<int>(Fraction * BarWidth);
    std::string Line = "\r" + (Name.empty() ? std::string() : Name + " ") + "[" + std::string(Filled, '#') +
                       std::string(BarWidth - Filled, ' ') + "]" + Tail;
    Err << Utf8Prefix(Line, static_cast<std::size_t>(Width) + 1) << std::flush;
    Drawn = true;
}

void CliView::EndBar() {
    if (!Drawn) return;
    Err << '\n' << std::flush;
    Drawn = false;
}

} // namespace vortan::cli
