// The progress bar as drawn on a terminal of a given width with a clock the test moves: each
// phase named and timed on its own, every line inside the width, no progress after Ctrl-C.
#include "cli/CliView.h"

#include <csignal>
#include <gtest/gtest.h>
#include <sstream>

namespace vortan::cli {
namespace {

using Clock = std::chrono::steady_clock;

class BarTest : public ::testing::Test {
  protected:
    BarTerminal Terminal(int Columns) {
        return {Columns, [this] { return Now; }};
    }
    // The lines drawn, each without its leading carriage return.
    std::vector<std::string> Lines() const {
        std::vector<std::string> Out;
        std::string Text = Err.str();
        for (std::size_t At = 0; (At = Text.find('\r', At)) != std::string::npos; ++At)
            Out.push_back(
                Text.substr(At + 1, std::min(Text.find_first_of("\r\n", At + 1), Text.size()) - At - 1));
        return Out;
    }
    static std::size_t Columns(const std::string& S) {
        std::size_t N = 0;
        for (const char C : S)
            N += (static_cast<unsigned char>(C) & 0xC0) != 0x80;
        return N;
    }

    std::ostringstream Err;
    Clock::time_point Now = Clock::time_point() + std::chrono::hours(1);
};

// Writing 10 kB takes 10 s, then the check of the same bytes 1 s: the check's rate is its own.
TEST_F(BarTest, EachPhaseHasItsNameAndItsOwnRate) {
    CliView V(Err, true, 10000, Terminal(100));
    V.Status("Programmieren läuft ....", false);
    V.Range(0, 10000);
    Now += std::chrono::seconds(10);
    V.Position(10000);
    V.Status("Daten prüfen ....", false);
    V.Range(0, 100);
    Now += std::chrono::milliseconds(500);
    V.Position(50);
    const auto L = Lines();
    ASSERT_EQ(L.size(), 2U) << Err.str();
    EXPECT_EQ(L[0].rfind("Programmieren läuft [", 0), 0U) << L[0];
    EXPECT_NE(L[0].find("100%  10000 B  1.0 kB/s  0 s left"), std::string::npos) << L[0];
    EXPECT_EQ(L[1].rfind("Daten prüfen [", 0), 0U) << L[1];
    EXPECT_NE(L[1].find(" 50%  5000 B  10.0 kB/s  1 s left"), std::string::npos) << L[1];
}

// A line that fills the last column wraps on most terminals; narrow ones drop the figures and
// then the name's end, never the bar.
TEST_F(BarTest, EveryLineFitsTheTerminal) {
    for (const int Width : {120, 80, 50, 30, 16}) {
        Err.str("");
        CliView V(Err, true, 123456789, Terminal(Width));
        V.Status("Programmieren läuft ....", false);
        V.Range(0, 100);
        for (int P = 0; P <= 100; P += 7) {
            Now += std::chrono::milliseconds(300);
            V.Position(P);
        }
        for (const std::string& Line : Lines()) {
            EXPECT_EQ(Columns(Line), static_cast<std::size_t>(Width - 1)) << Width << ": " << Line;
            EXPECT_NE(Line.find('%'), std::string::npos) << Width << ": " << Line;
            EXPECT_NE(Line.find('['), std::string::npos) << Width << ": " << Line;
            EXPECT_NE(Line.find(']'), std::string::npos) << Width << ": " << Line;
            if (Width >= 50) {
                EXPECT_EQ(Line.rfind("Programmieren ", 0), 0U) << Width << ": " << Line;
            }
        }
    }
}

// Ctrl-C at 55 %: the core still ends the phase, but the bar does not claim it.
TEST_F(BarTest, NoProgressAfterCtrlC) {
#ifdef _WIN32
    GTEST_SKIP() << "Ctrl-C reaches a Windows program as a console event, not as a signal a test can raise";
#endif
    CatchInterrupt();
    CliView V(Err, true, 1000, Terminal(80));
    V.Range(0, 100);
    V.Position(55);
    std::raise(SIGINT);
    ASSERT_TRUE(Interrupted());
    V.Position(100);
    V.EndBar();
    const auto L = Lines();
    ASSERT_EQ(L.size(), 1U) << Err.str();
    EXPECT_NE(L[0].find(" 55%"), std::string::npos) << L[0];
    EXPECT_EQ(Err.str().find("100%"), std::string::npos) << Err.str();
}

} // namespace
} // namespace vortan::cli
