#include "CommandLine.h"

#include "AvrParts.h"

#include <algorithm>
#include <charconv>
#include <string_view>

namespace vortan::sim {

namespace {

bool Number(std::string_view S, int64_t Min, int64_t Max, int64_t& Out) {
    int64_t V = 0;
    const auto [End, Ec] = std::from_chars(S.data(), S.data() + S.size(), V);
    if (Ec != std::errc() || End != S.data() + S.size() || V < Min || V > Max) return false;
    Out = V;
    return true;
}

template <typename T> bool NumberInto(std::string_view S, int64_t Min, int64_t Max, T& Out) {
    int64_t V = 0;
    if (!Number(S, Min, Max, V)) return false;
    Out = static_cast<T>(V);
    return true;
}

// "N" or "N:C"; C keeps its value when it is not given.
template <typename T>
bool NumberPair(std::string_view S, int64_t MinN, int64_t& N, int64_t MinC, int64_t MaxC, T& C) {
    const auto Colon = S.find(':');
    return Number(S.substr(0, Colon), MinN, INT64_MAX, N) &&
           (Colon == std::string_view::npos || NumberInto(S.substr(Colon + 1), MinC, MaxC, C));
}

bool Part(const std::string& S, bool NeedsPages, int32_t& Out) {
    const AvrPart* P = FindAvrPart(S);
    if (P == nullptr || (NeedsPages && P->PageBytes == 0)) return false;
    Out = P->Code;
    return true;
}

struct Option {
    const char* Group; // heading in the help text
    const char* Name;
    const char* Value; // what follows the option; nullptr for a switch
    const char* Help;  // lines after the first are indented under it
    bool (*Set)(ServerOptions& O, const std::string& Value);
};

using O = ServerOptions;
using V = const std::string&;

constexpr Option OPTIONS[] = {
    {"Box", "--firmware", "N", "firmware version the box reports (0..255, default 30)",
     [](O& X, V S) { return NumberInto(S, 0, 255, X.Box.FirmwareVersion); }},
    {"Box", "--bootloader-version", "N", "bootloader version the box reports (0..255, default 3)",
     [](O& X, V S) { return NumberInto(S, 0, 255, X.Box.BootloaderVersion); }},
    {"Box", "--storage", "CODE", "storage-size code: 40 = 8 MByte, 38 (or any other) = 2 MByte\n(default 40)",
     [](O& X, V S) { return NumberInto(S, 0, 255, X.Box.StorageCode); }},
    {"Box", "--start-in-bootloader", nullptr, "start in the box's bootloader (it answers identify with 165)",
     [](O& X, V) { return X.Box.StartInBootloader = true; }},
    {"Box", "--no-delays", nullptr, "sector erase, check, chip erase and page writes take no time",
     [](O& X, V) { return X.Box.NoDelays = true; }},

    {"Target on the ISP cable", "--target", "PART|absent",
     "the AVR on the cable, by number or name (default 23, ATmega32; the\n"
     "parts are listed below), or no target",
     [](O& X, V S) {
         X.Box.TargetPresent = S != "absent";
         return !X.Box.TargetPresent || Part(S, false, X.Box.TargetType);
     }},

    {"DMX fixture on the RS485 line", "--fixture-type", "N",
     "device type the fixture answers to (0..255, default 7)",
     [](O& X, V S) { return NumberInto(S, 0, 255, X.Box.FixtureType); }},
    {"DMX fixture on the RS485 line", "--fixture-cpu", "PART",
     "its controller, a part with pages, by number or name (default 20,\nATmega8)",
     [](O& X, V S) { return Part(S, true, X.Box.FixtureCpu); }},
    {"DMX fixture on the RS485 line", "--fixture-version", "N",
     "its firmware version word (0..65535, default 256)",
     [](O& X, V S) { return NumberInto(S, 0, 65535, X.Box.FixtureVersion); }},
    {"DMX fixture on the RS485 line", "--fixture-page", "N",
     "page size its bootloader writes, in bytes (default: its controller's\n"
     "page); a page that does not start on that boundary, or is longer, is\n"
     "ignored",
     [](O& X, V S) { return NumberInto(S, 1, 65536, X.Box.FixturePage); }},

    {"Line", "--baud", "N",
     "pace bytes like a UART at N baud, 10 bit times per byte in both\n"
     "directions (default 0: no pacing); the simulator sleeps until shortly\n"
     "before a reply byte is due and spins the last stretch",
     [](O& X, V S) { return NumberInto(S, 0, 4000000, X.Baud); }},
    {"Line", "--realtime", nullptr,
     "serve at a real-time scheduling priority, so that a busy machine does\n"
     "not keep the box from answering within the host's short waits (needs\n"
     "the privilege; without it a warning, and the simulator runs on)",
     [](O& X, V) { return X.RealTime = true; }},
    {"Line", "--port-link", nullptr,
     "print and map a link to the terminal instead of its path: a name in a\n"
     "private folder below $TMPDIR (else /tmp) that no other simulator is\n"
     "given, removed before the terminal closes (the terminal's own path goes\n"
     "to the next terminal, and a program that opens it again reaches that box)",
     [](O& X, V) { return X.PortLink = true; }},
    {"Line", "--com", "N",
     "with --folder: write \"COMn=<pty path>\" (with --port-link: the link)\n"
     "into DIR/ComPorts.txt (N = 1..10)",
     [](O& X, V S) { return NumberInto(S, 1, 10, X.ComNumber); }},
    {"Line", "--folder", "DIR", "with --com: the folder of ComPorts.txt; its other lines are kept",
     [](O& X, V S) {
         X.Folder = S;
         return !S.empty();
     }},

    {"Faults on the way to the host (N counts from 1)", "--drop-reply", "N",
     "the Nth reply byte is never sent",
     [](O& X, V S) { return Number(S, 1, INT64_MAX, X.Box.Faults.DropReplyN); }},
    {"Faults on the way to the host (N counts from 1)", "--corrupt-reply", "N[:C]",
     "the Nth reply byte arrives XOR C (1..255, default 1)",
     [](O& X, V S) {
         return NumberPair(S, 1, X.Box.Faults.CorruptReplyN, 1, 255, X.Box.Faults.CorruptReplyMask);
     }},
    {"Faults on the way to the host (N counts from 1)", "--wrong-echo", "N[:C]",
     "block writes N .. N+C-1 (C default 1) get a wrong checksum echo",
     [](O& X, V S) {
         return NumberPair(S, 1, X.Box.Faults.WrongEchoFrom, 1, INT64_MAX, X.Box.Faults.WrongEchoCount);
     }},
    {"Faults on the way to the host (N counts from 1)", "--wrong-page-sum", "N",
     "the Nth target page load echoes a wrong checksum",
     [](O& X, V S) { return Number(S, 1, INT64_MAX, X.Box.Faults.WrongPageSumN); }},
    {"Faults on the way to the host (N counts from 1)", "--silent-target", "N",
     "the target stops answering after N replies (0: never answers)",
     [](O& X, V S) { return Number(S, 0, INT64_MAX, X.Box.Faults.SilentTargetAfter); }},

    {"Faults on the way to the box (N counts from 1)", "--lose-host-byte", "N",
     "the Nth byte from the host never reaches the box",
     [](O& X, V S) { return Number(S, 1, INT64_MAX, X.Box.Faults.LoseHostByteN); }},
    {"Faults on the way to the box (N counts from 1)", "--corrupt-host-byte", "N[:C]",
     "the Nth byte from the host reaches the box XOR C (1..255,\ndefault 1)",
     [](O& X, V S) {
         return NumberPair(S, 1, X.Box.Faults.CorruptHostByteN, 1, 255, X.Box.Faults.CorruptHostMask);
     }},
    {"Faults on the way to the box (N counts from 1)", "--silent-after", "N",
     "the box ignores everything after N received bytes",
     [](O& X, V S) { return Number(S, 0, INT64_MAX, X.Box.Faults.SilentAfterBytes); }},
    {"Faults on the way to the box (N counts from 1)", "--vanish-after", "N",
     "after the Nth received byte the box is gone for good: it answers\n"
     "nothing more, not even what it was still working on, and the terminal\n"
     "closes",
     [](O& X, V S) { return Number(S, 0, INT64_MAX, X.Box.Faults.VanishAfterBytes); }},
    {"Faults on the way to the box (N counts from 1)", "--fault-seed", "S[:SPAN]",
     "one more fault of any kind above, drawn from seed S (from 1) and placed\n"
     "within the first SPAN bytes, replies or commands (default 1000); it is\n"
     "printed on stderr and dumped",
     [](O& X, V S) {
         int64_t Seed = 0;
         const bool Ok = NumberPair(S, 1, Seed, 1, INT64_MAX, X.Box.Faults.SeedSpan);
         X.Box.Faults.Seed = static_cast<uint64_t>(Seed);
         return Ok;
     }},

    {"State", "--dump", "DIR",
     "on exit and on SIGUSR1 write state.txt, target-flash.bin,\n"
     "target-fuses.txt, target-reset.txt (held or released),\n"
     "slot-01.bin .. slot-16.bin, fixture-flash.bin,\n"
     "box-firmware.bin and dmx-channels.bin into DIR",
     [](O& X, V S) {
         X.DumpDir = S;
         return !S.empty();
     }},
    {"State", "--help", nullptr, "this text", [](O& X, V) { return X.Help = true; }},
    {"State", "--version", nullptr, "the program's version", [](O& X, V) { return X.Version = true; }},
};

constexpr std::size_t HELP_COLUMN = 26;

} // namespace

std::string HelpText() {
    std::string T =
        "Usage: vortan-sim [options]\n\n"
        "Simulates a VORTAN programmer box behind a pseudo-terminal. Prints the terminal's path on\n"
        "one line once it serves it, and serves it until SIGINT or SIGTERM. On SIGUSR1 and on exit\n"
        "it prints how late the last byte of its replies left so far (\"late: N replies, T us in\n"
        "all, at most M us\") and dumps the state (--dump). SIGUSR2 restarts the box with its ON\n"
        "key held, so that its bootloader runs. Point the application at it with --com and --folder.\n";
    std::string_view Group;
    for (const Option& Opt : OPTIONS) {
        if (Group != Opt.Group) {
            Group = Opt.Group;
            T += "\n" + std::string(Group) + ":\n";
        }
        std::string Head = std::string("  ") + Opt.Name + (Opt.Value ? std::string(" ") + Opt.Value : "");
        Head.resize(std::max(Head.size() + 2, HELP_COLUMN), ' ');
        std::string_view Help = Opt.Help;
        for (std::size_t Nl; (Nl = Help.find('\n')) != std::string_view::npos; Help.remove_prefix(Nl + 1)) {
            T += Head + std::string(Help.substr(0, Nl)) + "\n";
            Head.assign(HELP_COLUMN, ' ');
        }
        T += Head + std::string(Help) + "\n";
    }
    T += "\nParts (number name: flash bytes, page bytes or \"bytes\" for byte programming):\n";
    std::string Line = " ";
    for (const AvrPart& P : AvrParts()) {
        const std::string Item = " " + std::to_string(P.Code) + " " + P.Name + ": " +
                                 std::to_string(P.FlashBytes) + ", " +
                                 (P.PageBytes ? std::to_string(P.PageBytes) : "bytes") + ";";
        if (Line.size() + Item.size() > 92) {
            T += Line + "\n";
            Line = " ";
        }
        Line += Item;
    }
    return T + Line + "\n";
}

bool ParseCommandLine(const std::vector<std::string>& Args, ServerOptions& Out, std::string& Error) {
    for (std::size_t I = 0; I < Args.size(); ++I) {
        const std::string Name = Args[I] == "-h" ? "--help" : Args[I];
        const auto It = std::find_if(std::begin(OPTIONS), std::end(OPTIONS),
                                     [&](const Option& O) { return Name == O.Name; });
        if (It == std::end(OPTIONS)) {
            Error = "unknown option " + Name;
            return false;
        }
        if (It->Value != nullptr && I + 1 >= Args.size()) {
            Error = Name + " needs a value";
            return false;
        }
        const std::string Value = It->Value != nullptr ? Args[++I] : std::string();
        if (!It->Set(Out, Value)) {
            Error = "bad value for " + Name + ": " + Value;
            return false;
        }
    }
    if ((Out.ComNumber != 0) != !Out.Folder.empty()) {
        Error = "--com and --folder go together";
        return false;
    }
    return true;
}

} // namespace vortan::sim
