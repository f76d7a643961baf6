#pragma once
// A run as the terminal sees it: a progress bar on stderr when stderr is a terminal (phase,
// percent, bytes, the phase's rate, time left), nothing otherwise; the last status and the
// first error kept for the outcome; Ctrl-C as the cancel button.

#include "programming/AvrJob.h"

#include <chrono>
#include <functional>
#include <iosfwd>
#include <string>

namespace vortan::cli {

// Ctrl-C and SIGTERM from now on set the cancel flag instead of ending the program.
void CatchInterrupt();
bool Interrupted();
// The cancel flag came from SIGTERM.
bool Terminated();

// The terminal the bar is drawn on: its width in columns and the clock the rates use.
struct BarTerminal {
    int Columns = TerminalColumns();
    std::function<std::chrono::steady_clock::time_point()> Now = std::chrono::steady_clock::now;

    // The width of the terminal on stderr; 80 when it does not say.
    static int TerminalColumns();
};

class CliView final : public ProgView {
  public:
    // Bar: draw the progress bar on Err. Bytes: what each phase's whole range stands for.
    CliView(std::ostream& Err, bool Bar, int64_t Bytes, BarTerminal Term = {})
        : Err(Err), Bar(Bar), Bytes(Bytes), Term(std::move(Term)), Start(this->Term.Now()) {}
    ~CliView() override { EndBar(); }
    CliView(const CliView&) = delete;
    CliView& operator=(const CliView&) = delete;

    // A status that is no error names the phase on the bar.
    void Status(const std::string& Text, bool IsError) override;
    // A new range starts a phase: the bar and its rate start again.
    void Range(int32_t Min, int32_t Max) override;
    void Position(int32_t Pos) override;
    void ProcessEvents() override {}
    bool CancelRequested() override { return Interrupted(); }
    void ShowCancel(bool) override {}
    void ErrorBox(const std::string& Text) override;
    void LoadFailed(const std::string& Msg) override { Status(Msg, true); }
    void ShowAvrData() override {}

    // The phase's name, for runs whose core says none.
    void Label(const std::string& Text);
    // Takes the bar's line back so that what follows starts on a line of its own.
    void EndBar();
    void SetBytes(int64_t B) { Bytes = B; }

    std::string LastStatus;
    // The first error box; it says more than the status line that follows it.
    std::string FirstError;

  private:
    void Draw(double Fraction);

    std::ostream& Err;
    bool Bar;
    int64_t Bytes;
    BarTerminal Term;
    std::string Phase;
    int32_t Min = 0;
    int32_t Max = 100;
    bool Drawn = false;
    int LastPercent = -1;
    std::chrono::steady_clock::time_point Start;
};

} // namespace vortan::cli
