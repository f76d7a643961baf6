// vortan-cli: shows what an object file holds, converts between the object-file formats, and
// drives the box: programming, storage slots, fixtures and the box update.
#include "cli/BoxArgs.h"
#include "cli/BoxCommands.h"
#include "cli/CliArgs.h"
#include "cli/CliCommands.h"
#include "cli/CliView.h"
#include "cli/Session.h"

#include <iostream>
#include <vector>

#ifdef _WIN32
#include "base/Utf8Path.h"

#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace {

bool StderrIsTerminal() {
#ifdef _WIN32
    return _isatty(2) != 0;
#else
    return isatty(STDERR_FILENO) != 0;
#endif
}

// The error first, then one line that says where help is; one JSON object under --json.
int UsageError(const vortan::cli::BoxArgs& A, const std::string& Error, int32_t Language) {
    using namespace vortan::cli;
    if (A.G.Json)
        Report({EXIT_USAGE, Error, 0, 0}, true, std::cout, std::cerr);
    else
        std::cerr << "vortan-cli: " << Error << "\n" << UsageHint(A.Command, Language);
    return EXIT_USAGE;
}

// In --lang's language, else the settings'.
int UsageError(const vortan::cli::BoxArgs& A, const vortan::cli::UsageProblem& P) {
    using namespace vortan::cli;
    const int32_t Language = A.G.Language != 0 ? A.G.Language : Session(A.G).S.Language;
    return UsageError(A, UsageText(P, Language), Language);
}

int RunFileCommand(const vortan::cli::BoxArgs& A) {
    using namespace vortan::cli;
    UsageProblem P;
    auto F = FileCommandArgs(A, P);
    if (!F) return UsageError(A, P);
    // --lang, then the settings.
    const Session Ses(A.G);
    F->Language = Ses.S.Language;
    vortan::MemImage Mem;
    const Outcome O = RunCommand(*F, Mem);
    Report(O, A.G.Json, std::cout, std::cerr);
    return O.Exit;
}

int RunBox(const std::vector<std::string>& Args) {
    using namespace vortan::cli;
    UsageProblem P;
    BoxArgs A;
    if (!ParseBoxArgs(Args, A, P)) return UsageError(A, P);
    if (A.Version) {
        std::cout << "vortan-cli " << VORTAN_VERSION << "\n";
        return EXIT_DONE;
    }
    if (A.Help) {
        std::cout << (A.Command.empty() ? BoxUsage() : CommandHelp(A.Command));
        return EXIT_DONE;
    }
    if (A.Command == "info" || A.Command == "convert") return RunFileCommand(A);
    // From before the port is opened, so that no stop leaves the target held in reset.
    CatchInterrupt();
    Session Ses(A.G);
    CommandRun R{Ses, A, std::cout, std::cerr, !A.G.Json && StderrIsTerminal()};
    Outcome O = RunBoxCommand(R);
    // A run that SIGTERM stopped, however its command words a stop, ends with the status of one.
    if (Terminated() && (O.Exit == EXIT_CANCELLED || O.Exit == EXIT_FAILED)) O.Exit = EXIT_TERMINATED;
    for (const std::string& Note : Ses.Notes)
        std::cerr << "vortan-cli: " << Note << "\n";
    if (O.Exit == EXIT_USAGE) return UsageError(A, O.Message, Ses.S.Language);
    Report(O, A.G.Json, std::cout, std::cerr);
    return O.Exit;
}

int Run(const std::vector<std::string>& Args) {
    const int Status = RunBox(Args);
    std::cout.flush();
    return std::cout.good() ? Status : 1;
}

} // namespace

#ifdef _WIN32
// The arguments as the system holds them, UTF-16, so that names outside the ANSI code page
// arrive whole; the program works on UTF-8. Its output is UTF-8 too.
int wmain(int argc, wchar_t** argv) {
    SetConsoleOutputCP(CP_UTF8);
    std::vector<std::string> Args;
    for (int I = 1; I < argc; ++I)
        Args.push_back(vortan::Narrow(argv[I]));
    return Run(Args);
}
#else
int main(int argc, char** argv) {
    return Run(std::vector<std::string>(argv + 1, argv + argc));
}
#endif
