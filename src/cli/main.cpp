// vortan-cli: shows what an object file holds, converts between the object-file formats, and
// drives the box: programming, storage slots, fixtures and the box update.
#include "cli/BoxArgs.h"
#include "cli/BoxCommands.h"
#include "cli/CliArgs.h"
#include "cli/CliCommands.h"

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

int RunBox(const std::vector<std::string>& Args) {
    using namespace vortan::cli;
    std::string Error;
    const auto A = ParseBoxArgs(Args, Error);
    if (!A) {
        std::cerr << BoxUsage() << "vortan-cli: " << Error << "\n";
        return EXIT_USAGE;
    }
    if (A->Help) {
        std::cout << (A->Command.empty() ? BoxUsage() : CommandHelp(A->Command));
        return EXIT_DONE;
    }
    if (A->Command == "info" || A->Command == "convert") {
        std::cerr << USAGE;
        return EXIT_USAGE;
    }
    Session Ses(A->G);
    CommandRun R{Ses, *A, std::cout, std::cerr, !A->G.Json && StderrIsTerminal()};
    const Outcome O = RunBoxCommand(R);
    for (const std::string& Note : Ses.Notes)
        std::cerr << "vortan-cli: " << Note << "\n";
    Report(O, A->G.Json, std::cout, std::cerr);
    return O.Exit;
}

int Run(const std::vector<std::string>& Args) {
    const auto Parsed = vortan::cli::ParseArgs(Args);
    if (!Parsed || Parsed->Cmd == vortan::cli::Command::Help) {
        const int Status = Args.empty() ? (std::cerr << vortan::cli::BoxUsage(), 2) : RunBox(Args);
        std::cout.flush();
        return std::cout.good() ? Status : 1;
    }
    vortan::MemImage Mem;
    const int Status = vortan::cli::RunCommand(*Parsed, Mem, std::cout, std::cerr);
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
