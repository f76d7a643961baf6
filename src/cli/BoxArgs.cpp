#include "cli/BoxArgs.h"

#include "cli/CliTexts.h"
#include "config/Catalogue.h"
#include "config/CoTypVar.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

namespace vortan::cli {
namespace {

struct CommandShape {
    const char* Name;
    std::size_t Positional;
    std::vector<std::string> Values;
    std::vector<std::string> Flags;
    const char* Synopsis;
    const char* Help;
};

const std::vector<CommandShape>& Commands() {
    static const std::vector<CommandShape> COMMANDS = {
        {"ports",
         0,
         {},
         {},
         "ports",
         "The COM names with their devices (ComPorts.txt, else the system's list) and the FTDI devices "
         "found."},
        {"parts",
         0,
         {},
         {},
         "parts",
         "Every part: catalogue code, name, flash bytes, avr-gcc and avrdude names."},
        {"identify",
         0,
         {},
         {},
         "identify",
         "Box type, firmware and bootloader versions, storage size; whether a target answers.\nThe target is "
         "let go again."},
        {"program",
         1,
         {"--format", "--proc", "--fuses"},
         {"--no-erase", "--verify", "--no-verify", "--no-fuses", "--no-lock", "--keep-reset"},
         "program FILE [--format F] [--proc NAME|CODE] [--fuses L[,H[,E]] | --no-fuses] [--no-erase] "
         "[--no-verify] [--no-lock] [--keep-reset]",
         "Writes FILE into the target: erase, write, fuses, verify, lock bits, reset release.\n"
         "The part comes from --proc, the file's descriptor block or its association record; when none\n"
         "names it, nothing runs (exit 2). Fuses (hex bytes) are written only when --fuses, the descriptor\n"
         "or the record gives them, and only the bytes given: --fuses L,H leaves the extended fuse as it\n"
         "is; a byte the part does not have is bad usage (exit 2). --no-fuses skips them. The box cannot\n"
         "read fuses or lock bits back.\n"
         "An image larger than the part's flash is refused before the target is touched. The flash is\n"
         "compared after the write unless --no-verify (--verify is accepted and changes nothing).\n"
         "Ctrl-C cancels as the window's cancel button does, then lets the target go (exit 130)."},
        {"verify",
         1,
         {"--format", "--proc"},
         {},
         "verify FILE [--format F] [--proc NAME|CODE]",
         "Compares the target's flash with FILE."},
        {"read",
         1,
         {"--format", "--proc"},
         {},
         "read OUT [--format F] [--proc NAME|CODE]",
         "Reads the target's whole flash and writes it to OUT (only when every byte arrived)."},
        {"erase", 0, {"--proc"}, {}, "erase [--proc NAME|CODE]", "Erases the target."},
        {"lock",
         0,
         {"--proc"},
         {},
         "lock [--proc NAME|CODE]",
         "Sets the target's lock bits as the menu command does."},
        {"slots",
         0,
         {},
         {},
         "slots",
         "The box's slot list: number, name and version of each of the 16 slots."},
        {"store",
         1,
         {"--slot", "--format"},
         {},
         "store FILE --slot N [--format F]",
         "Transfers FILE into storage slot N (1-16), as the main menu's slot items do."},
        {"erase-slots", 0, {}, {}, "erase-slots", "Erases all 16 storage slots."},
        {"fixture-update",
         1,
         {"--format"},
         {"--same-version"},
         "fixture-update FILE [--format F] [--same-version]",
         "Programs the fixture on the DMX line with FILE; --same-version also when the fixture reports the\n"
         "file's version already."},
        {"box-update",
         1,
         {},
         {},
         "box-update FILE.hex",
         "Replaces the box's firmware with FILE.hex (Intel HEX) through its bootloader; the new\n"
         "firmware's handshake gives the version shown."},
        {"dump",
         2,
         {"--proc"},
         {},
         "dump flash|ram|box-flash ADR [--proc NAME|CODE]",
         "The viewer's dump as text: target flash or box RAM from hex address ADR on, or the\nstorage sector "
         "numbered ADR. The flash dump needs the part on the cable (--proc), as the box cannot\n"
         "tell it; an address beyond its flash is refused."},
        {"info",
         1,
         {"--format"},
         {},
         "info FILE [--format F]",
         "What an object file holds: its bounds and descriptor values."},
        {"convert",
         2,
         {"--from", "--to"},
         {},
         "convert IN OUT [--from F] [--to F]",
         "Converts an object file between formats; each format comes from the file name's extension\n"
         "unless given."},
    };
    return COMMANDS;
}

const CommandShape* Find(const std::string& Name) {
    for (const CommandShape& S : Commands())
        if (Name == S.Name) return &S;
    return nullptr;
}

bool Has(const std::vector<std::string>& List, const std::string& Name) {
    return std::find(List.begin(), List.end(), Name) != List.end();
}

bool ParseGlobal(const std::string& Name, const std::string& Value, GlobalOptions& G) {
    if (Name == "--port") {
        G.Port = Value;
    } else if (Name == "--baud") {
        char* End = nullptr;
        const long B = std::strtol(Value.c_str(), &End, 10);
        if (Value.empty() || *End != '\0' || B <= 0 || B > 4000000) return false;
        G.Baud = static_cast<int32_t>(B);
    } else if (Name == "--lang") {
        if (Value != "de" && Value != "en") return false;
        G.Language = Value == "de" ? DEUTSCH : ENGLISH;
    } else {
        G.Folder = Value;
    }
    return true;
}

// The options every command takes; the help and the manual page list them from here.
struct GlobalShape {
    const char* Name;
    const char* Value; // nullptr for a switch
    const char* Help;  // lines after the first are indented under it
};

constexpr std::array<GlobalShape, 7> GLOBALS{{
    {"--port", "COMn|DEVICE|usb",
     "the box's port: a COM name of the program folder's map (ComPorts.txt, see\n"
     "ports), a device such as /dev/ttyUSB0, or the box on USB. A named port is\n"
     "the only one opened; unless given, a box on USB comes first, then the\n"
     "settings' port. A COM name without a device is bad usage."},
    {"--baud", "B", "the baud rate; the settings' rate unless given"},
    {"--lang", "de|en",
     "the language of the messages, the JSON messages and the dump heading; the\n"
     "settings' language unless given (German in fresh settings)"},
    {"--json", nullptr,
     "one JSON object on standard output instead of the text: outcome, exit,\n"
     "message, bytes, seconds and the command's fields (bad usage too)"},
    {"--folder", "DIR",
     "the program folder with the settings, history, log, association and\n"
     "ComPorts.txt files. Unless given: beside the program when that folder holds\n"
     "DefaultW.dat or a file named portable (and is no installation), else\n"
     "$XDG_CONFIG_HOME/vortan or ~/.config/vortan (%APPDATA%\\vortan on Windows)"},
    {"--version", nullptr, "prints the version and exits"},
    {"--help", nullptr, "prints this text, or with a command that command's help (also -h)"},
}};

constexpr std::size_t HELP_COLUMN = 26;

bool IsGlobalValue(const std::string& A) {
    return std::any_of(GLOBALS.begin(), GLOBALS.end(),
                       [&](const GlobalShape& G) { return G.Value && A == G.Name; });
}

} // namespace

std::optional<std::string> BoxArgs::Value(const std::string& Name) const {
    const auto It = Values.find(Name);
    if (It == Values.end()) return std::nullopt;
    return It->second;
}

bool ParseBoxArgs(const std::vector<std::string>& Args, BoxArgs& A, UsageProblem& P) {
    A = BoxArgs{};
    const CommandShape* Cmd = nullptr;
    bool OptionsEnd = false;
    for (std::size_t I = 0; I < Args.size(); ++I) {
        std::string Arg = Args[I];
        std::optional<std::string> Inline;
        if (!OptionsEnd && Arg == "--") {
            OptionsEnd = true;
            continue;
        }
        const bool Option = !OptionsEnd && Arg.size() > 1 && Arg[0] == '-';
        if (Option && Arg.rfind("--", 0) == 0) {
            if (const std::size_t Eq = Arg.find('='); Eq != std::string::npos) {
                Inline = Arg.substr(Eq + 1);
                Arg.resize(Eq);
            }
        }
        const auto TakeValue = [&]() -> std::optional<std::string> {
            if (Inline) return Inline;
            if (I + 1 < Args.size()) return Args[++I];
            return std::nullopt;
        };
        const bool IsFlag = Arg == "--json" || Arg == "--version" || Arg == "--help" || Arg == "-h" ||
                            (Cmd && Has(Cmd->Flags, Arg));
        if (Option && IsFlag && Inline) {
            P = {"Option ohne Wert", Arg};
            return false;
        }
        if (!Option) {
            if (Cmd) {
                A.Positional.push_back(Arg);
            } else if (Arg == "help") {
                A.Help = true;
            } else if ((Cmd = Find(Arg))) {
                A.Command = Arg;
            } else {
                P = {"Unbekannter Befehl", Arg};
                return false;
            }
        } else if (Arg == "--json") {
            A.G.Json = true;
        } else if (Arg == "--version") {
            A.Version = true;
        } else if (Arg == "--help" || Arg == "-h") {
            A.Help = true;
        } else if (IsGlobalValue(Arg)) {
            const auto V = TakeValue();
            if (!V || !ParseGlobal(Arg, *V, A.G)) {
                P = V ? UsageProblem{"Ungültiger Wert", Arg + " " + *V}
                      : UsageProblem{"Option braucht einen Wert", Arg};
                return false;
            }
        } else if (Cmd && Has(Cmd->Flags, Arg)) {
            A.Flags.insert(Arg);
        } else if (Cmd && Has(Cmd->Values, Arg)) {
            const auto V = TakeValue();
            if (!V) {
                P = {"Option braucht einen Wert", Arg};
                return false;
            }
            if (!A.Values.emplace(Arg, *V).second) {
                P = {"Option doppelt angegeben", Arg};
                return false;
            }
        } else {
            P = {"Unbekannte Option", Cmd ? A.Command + " " + Arg : Arg};
            return false;
        }
    }
    if (A.Help || A.Version) return true;
    if (!Cmd) {
        P = {"Kein Befehl", ""};
        return false;
    }
    if (A.Positional.size() != Cmd->Positional) {
        P = {"Falsche Zahl von Argumenten", Cmd->Synopsis};
        return false;
    }
    return true;
}

std::string UsageText(const UsageProblem& P, int32_t Language) {
    return CliText(Language, P.German) + (P.Detail.empty() ? "" : ": " + P.Detail);
}

std::string UsageHint(const std::string& Command, int32_t Language) {
    return CliText(Language, "Mehr mit") + " 'vortan-cli " +
           (Command.empty() ? std::string() : Command + " ") + "--help'.\n";
}

std::string BoxUsage() {
    std::string Out =
        "usage: vortan-cli [--port COMn|DEVICE|usb] [--baud B] [--lang de|en] [--json] [--folder DIR] "
        "COMMAND ...\n"
        "       vortan-cli --version\n\n"
        "Commands:\n";
    for (const CommandShape& S : Commands())
        Out += std::string("  ") + S.Synopsis + "\n";
    Out += "\nGlobal options (before or after the command):\n";
    for (const GlobalShape& G : GLOBALS) {
        std::string Head = std::string("  ") + G.Name + (G.Value ? std::string(" ") + G.Value : "");
        Head.resize(std::max(Head.size() + 2, HELP_COLUMN), ' ');
        std::string_view Help = G.Help;
        for (std::size_t Nl; (Nl = Help.find('\n')) != std::string_view::npos; Help.remove_prefix(Nl + 1)) {
            Out += Head + std::string(Help.substr(0, Nl)) + "\n";
            Head.assign(HELP_COLUMN, ' ');
        }
        Out += Head + std::string(Help) + "\n";
    }
    Out += "\n";
    Out += "F is a format number 0-8 or one of: bin, hexdump, ihex, ihex-ext, tek, tek-ext, s1, s2, s3.\n"
           "Without --format the file name's extension gives it (.hex, .ihx: ihex; .s19: s1; .s28: s2;\n"
           ".s37, .srec: s3; .tek: tek; .bin: bin), then the content of a file that is read, then the\n"
           "file's association record; a file to be written gets its extension's format.\n"
           "Options take their value as --opt VALUE or --opt=VALUE; -- ends the options.\n"
           "Exit status: 0 done, 1 failed, 2 usage, 3 no port or no box on it (also when it vanished\n"
           "during the run), 4 sent but not confirmable (fixture-update: the DMX line never answers),\n"
           "130 cancelled by Ctrl-C (the target is let go).\n"
           "vortan-cli COMMAND --help describes one command.\n";
    return Out;
}

std::string CommandHelp(const std::string& Command) {
    const CommandShape* S = Find(Command);
    if (!S) return {};
    return std::string("usage: vortan-cli [global options] ") + S->Synopsis + "\n\n" + S->Help + "\n";
}

namespace {

// The names avr-gcc (-mmcu) and avrdude (-p) give the catalogue's parts.
struct ToolNames {
    int32_t Code;
    const char* Gcc;
    const char* Avrdude;
};

constexpr std::array<ToolNames, 28> TOOL_NAMES{{
    {AT90S1200, "at90s1200", "1200"},   {AT90S2313, "at90s2313", "2313"},
    {AT90S2323, "at90s2323", "2323"},   {AT90S4414, "at90s4414", "4414"},
    {AT90S8515, "at90s8515", "8515"},   {AT90S4433, "at90s4433", "4433"},
    {AT90S8535, "at90s8535", "8535"},   {ATMEGA8, "atmega8", "m8"},
    {ATMEGA16, "atmega16", "m16"},      {ATMEGA8515, "atmega8515", "m8515"},
    {ATMEGA32, "atmega32", "m32"},      {ATMEGA64, "atmega64", "m64"},
    {ATMEGA128, "atmega128", "m128"},   {ATMEGA103, "atmega103", "m103"},
    {ATMEGA161, "atmega161", "m161"},   {ATMEGA323, "atmega323", "m323"},
    {AT90PWM3, "at90pwm3", "pwm3"},     {AT90PWM316, "at90pwm316", "pwm316"},
    {ATMEGA164, "atmega164p", "m164p"}, {ATMEGA324, "atmega324p", "m324p"},
    {AT90CAN128, "at90can128", "c128"}, {ATMEGA328, "atmega328p", "m328p"},
    {TINY2313, "attiny2313", "t2313"},  {ATINY13, "attiny13", "t13"},
    {ATINY45, "attiny45", "t45"},       {ATINY25, "attiny25", "t25"},
    {ATINY44, "attiny44", "t44"},       {ATINY24, "attiny24", "t24"},
}};

} // namespace

std::string PartList() {
    std::string Out = "code\tname\tflash\tavr-gcc\tavrdude\n";
    for (const int32_t Code : ProzCodes()) {
        const auto* T = std::find_if(TOOL_NAMES.begin(), TOOL_NAMES.end(),
                                     [Code](const ToolNames& N) { return N.Code == Code; });
        Out += std::to_string(Code) + "\t" + GetProzName(Code) + "\t" +
               std::to_string(GetProzSizeInByte(Code)) + "\t" +
               (T != TOOL_NAMES.end() ? std::string(T->Gcc) + "\t" + T->Avrdude : std::string("-\t-")) + "\n";
    }
    return Out;
}

std::optional<int32_t> ParseProcessor(const std::string& Text) {
    // The catalogue writes "AT Mega 32"; atmega32 names it as well.
    const auto Lower = [](const std::string& S) {
        std::string Out;
        for (const unsigned char C : S)
            if (C != ' ') Out += static_cast<char>(std::tolower(C));
        return Out;
    };
    // avrdude's names of the AT90S parts are digits too, but never a code: those have three at most.
    for (const ToolNames& N : TOOL_NAMES)
        if (Lower(Text) == N.Gcc || Lower(Text) == N.Avrdude) return N.Code;
    if (!Text.empty() &&
        std::all_of(Text.begin(), Text.end(), [](unsigned char C) { return std::isdigit(C); })) {
        if (Text.size() > 3) return std::nullopt;
        const int32_t Code = std::stoi(Text);
        return Code <= 255 ? std::optional<int32_t>(Code) : std::nullopt;
    }
    for (const int32_t Code : ProzCodes())
        if (Lower(GetProzName(Code)) == Lower(Text)) return Code;
    return std::nullopt;
}

std::optional<std::vector<int32_t>> ParseFuses(const std::string& Text) {
    std::vector<int32_t> Out;
    std::size_t Start = 0;
    while (Start <= Text.size()) {
        const std::size_t End = std::min(Text.find(',', Start), Text.size());
        const std::string Part = Text.substr(Start, End - Start);
        if (Part.empty() || Part.size() > 2 ||
            !std::all_of(Part.begin(), Part.end(), [](unsigned char C) { return std::isxdigit(C); }))
            return std::nullopt;
        Out.push_back(std::stoi(Part, nullptr, 16));
        Start = End + 1;
    }
    if (Out.size() > 3) return std::nullopt;
    return Out;
}

} // namespace vortan::cli
