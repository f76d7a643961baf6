#include "CommandLine.h"

#include "config/Catalogue.h"

#include <algorithm>
#include <charconv>

namespace vortan::sim {

namespace {

bool Number(const std::string& S, int64_t Min, int64_t Max, int64_t& Out) {
    int64_t V = 0;
    const auto [End, Ec] = std::from_chars(S.data(), S.data() + S.size(), V);
    if (Ec != std::errc() || End != S.data() + S.size() || V < Min || V > Max) return false;
    Out = V;
    return true;
}

bool CatalogueCode(const std::string& S, int32_t& Out) {
    int64_t V = 0;
    if (!Number(S, 0, 255, V) || GetProzSizeInByte(static_cast<int32_t>(V)) <= 0) return false;
    Out = static_cast<int32_t>(V);
    return true;
}

} // namespace

std::string HelpText() {
    return R"(Usage: vortan-sim [options]

Simulates a VORTAN programmer box behind a pseudo-terminal. Prints the terminal's path on one
line and serves it until SIGINT or SIGTERM. Point the application at it with --com/--folder.

Box:
  --firmware N            firmware version the box reports (0..255, default 30)
  --bootloader-version N  bootloader version the box reports (0..255, default 3)
  --storage CODE          storage-size code: 40 = 8 MByte, 38 (or any other) = 2 MByte (default 40)
  --start-in-bootloader   start in the box's bootloader (it answers identify with 165)
  --no-delays             sector erase, check, chip erase and page writes take no time

Target on the ISP cable:
  --target CODE|absent    processor catalogue code of the AVR (default 23, ATmega32), or no target

DMX fixture on the RS485 line:
  --fixture-type N        device type the fixture answers to (0..255, default 7)
  --fixture-cpu CODE      catalogue code of its controller, for flash and page size (default 20)
  --fixture-version N     its firmware version word (0..65535, default 256)

Line:
  --baud N                pace bytes like a UART at N baud, 10 bit times per byte in both
                          directions (default 0: no pacing); while bytes flow the simulator
                          keeps one core busy so that its replies leave on time
  --com N --folder DIR    write "COMn=<pty path>" into DIR/ComPorts.txt (N = 1..10); other
                          lines of that file are kept

Faults:
  --drop-reply N          the Nth reply byte (from 1) is never sent
  --wrong-echo N[:C]      block writes N .. N+C-1 (from 1; C default 1) get a wrong checksum echo
  --wrong-page-sum N      the Nth target page load (from 1) echoes a wrong checksum
  --silent-target N       the target stops answering after N replies (0: never answers)
  --silent-after N        the box ignores everything after N received bytes

State:
  --dump DIR              on exit and on SIGUSR1 write target-flash.bin, target-fuses.txt,
                          slot-01.bin .. slot-16.bin, fixture-flash.bin, box-firmware.bin and
                          dmx-channels.bin into DIR

  --help                  this text
)";
}

bool ParseCommandLine(const std::vector<std::string>& Args, ServerOptions& Out, std::string& Error) {
    SimOptions& B = Out.Box;
    for (std::size_t I = 0; I < Args.size(); ++I) {
        const std::string& A = Args[I];
        if (A == "--help" || A == "-h") {
            Out.Help = true;
            continue;
        }
        if (A == "--start-in-bootloader") {
            B.StartInBootloader = true;
            continue;
        }
        if (A == "--no-delays") {
            B.NoDelays = true;
            continue;
        }
        static const char* const WITH_VALUE[] = {
            "--firmware",      "--bootloader-version", "--storage",    "--target",        "--fixture-type",
            "--fixture-cpu",   "--fixture-version",    "--baud",       "--com",           "--folder",
            "--dump",          "--drop-reply",         "--wrong-echo", "--silent-target", "--silent-after",
            "--wrong-page-sum"};
        if (std::find(std::begin(WITH_VALUE), std::end(WITH_VALUE), A) == std::end(WITH_VALUE)) {
            Error = "unknown option " + A;
            return false;
        }
        if (I + 1 >= Args.size()) {
            Error = A + " needs a value";
            return false;
        }
        const std::string& V = Args[++I];
        int64_t N = 0;
        bool Ok = true;
        if (A == "--firmware") {
            Ok = Number(V, 0, 255, N);
            B.FirmwareVersion = static_cast<int32_t>(N);
        } else if (A == "--bootloader-version") {
            Ok = Number(V, 0, 255, N);
            B.BootloaderVersion = static_cast<int32_t>(N);
        } else if (A == "--storage") {
            Ok = Number(V, 0, 255, N);
            B.StorageCode = static_cast<int32_t>(N);
        } else if (A == "--target") {
            B.TargetPresent = V != "absent";
            Ok = !B.TargetPresent || CatalogueCode(V, B.TargetType);
        } else if (A == "--fixture-type") {
            Ok = Number(V, 0, 255, N);
            B.FixtureType = static_cast<int32_t>(N);
        } else if (A == "--fixture-cpu") {
            Ok = CatalogueCode(V, B.FixtureCpu);
        } else if (A == "--fixture-version") {
            Ok = Number(V, 0, 65535, N);
            B.FixtureVersion = static_cast<int32_t>(N);
        } else if (A == "--baud") {
            Ok = Number(V, 0, 4000000, N);
            Out.Baud = static_cast<int32_t>(N);
        } else if (A == "--com") {
            Ok = Number(V, 1, 10, N);
            Out.ComNumber = static_cast<int32_t>(N);
        } else if (A == "--folder") {
            Out.Folder = V;
        } else if (A == "--drop-reply") {
            Ok = Number(V, 1, INT64_MAX, B.Faults.DropReplyN);
        } else if (A == "--wrong-echo") {
            const auto Colon = V.find(':');
            Ok = Number(V.substr(0, Colon), 1, INT64_MAX, B.Faults.WrongEchoFrom) &&
                 (Colon == std::string::npos ||
                  Number(V.substr(Colon + 1), 1, INT64_MAX, B.Faults.WrongEchoCount));
        } else if (A == "--wrong-page-sum") {
            Ok = Number(V, 1, INT64_MAX, B.Faults.WrongPageSumN);
        } else if (A == "--silent-target") {
            Ok = Number(V, 0, INT64_MAX, B.Faults.SilentTargetAfter);
        } else if (A == "--silent-after") {
            Ok = Number(V, 0, INT64_MAX, B.Faults.SilentAfterBytes);
        } else {
            Out.DumpDir = V; // --dump, the one option of the list not handled above
        }
        if (!Ok) {
            Error = "bad value for " + A + ": " + V;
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
