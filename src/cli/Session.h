#pragma once
// What a box command works with: the program folder and its settings, the memory image and the
// port layer as the program runs it, with the port the command line names.

#include "cli/BoxArgs.h"
#include "cli/Outcome.h"
#include "config/ProgramFolder.h"
#include "port/ComRt.h"
#include "port/backends/PortStack.h"
#include "port/backends/SystemPorts.h"
#include "programming/AvrJob.h"
#include "protocol/LinkSession.h"
#include "session/AppState.h"
#include "session/BoxRun.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vortan::cli {

// A device path given on the command line stands for every COM name; otherwise the program
// folder's map and the system's list decide.
class CliPorts final : public PortResolver {
  public:
    explicit CliPorts(const ProgramFolder& Folder) : Map(Folder, ListSystemSerialPorts) {}
    std::string DevicePath(const std::string& PortName) override {
        return Device.empty() ? Map.DevicePath(PortName) : Device;
    }
    std::string Device;

  private:
    ComPortMap Map;
};

// The application state the windows work on, over the port layer as the program runs it.
class Session {
  public:
    explicit Session(const GlobalOptions& G);
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Runs Work in the box-command frame on the command line's port, the target let go afterwards
    // as Target says unless the work decides otherwise. The exit-3 outcome when the port names no
    // device or no box answered the handshake.
    Outcome Converse(const std::function<Outcome(LinkSession&)>& Work,
                     TargetAfterRun Target = TargetAfterRun::Keep);
    AvrJob Job(LinkSession& Link) { return {Link, Mem, S, Folder}; }
    // A message of the command line in the settings' language.
    std::string T(std::string_view German) const;
    // Set when the global options cannot work (a COM name that maps to no device, a program
    // folder that does not exist); nothing is run then.
    std::optional<Outcome> Refusal;
    // What the user is told once besides the outcome: a settings file kept aside, a record of
    // the association file that could not be used.
    std::vector<std::string> Notes;

  private:
    // The exit-3 outcome when the port names no device, or USB was asked for and not found.
    std::optional<Outcome> Unreachable();

    ProgramFolder Home;
    bool UsbOnly = false;

  public:
    CliPorts Ports{Home};
    PortStack Port;
    ComRt& Com = Port.Com;
    AppState State{Home, Com};
    ProgramFolder& Folder = State.Folder;
    Settings& S = State.Set;
    MemImage& Mem = State.Mem;
    Progrout& Prog = State.Prog;
};

// FILE as the current file, with its format as the command line, the association file or the
// settings give it; false on a bad --format.
bool TakeFile(Session& Ses, const BoxArgs& A);
// The file's format as the command line, the association file or the settings give it, then
// the file loaded with the descriptor's processor and fuses; the load message on failure.
std::string LoadForTarget(Session& Ses, const BoxArgs& A);

// The part and fuses a target command works with, and where they come from. Only a part that
// --proc, the file's descriptor or its association record names is used; fuses are written
// only when --fuses gives them, or the descriptor or the record that named this part.
struct TargetPlan {
    std::string PartFrom;  // "--proc", "descriptor", "association record"; empty: none named
    std::string FusesFrom; // the same sources and "--fuses"; empty: the fuses are not written
    uint8_t FuseBytes = 0; // the fuse bytes written (FUSE_LOW_BYTE ...); only those named
};
// FILE loaded for the target with the plan: refused (exit 2) when no part is named, failed when
// it does not load or holds no data.
std::optional<Outcome> LoadForProgramming(Session& Ses, const BoxArgs& A, TargetPlan& Plan);
// --proc NAME|CODE over the settings' part, for commands without a file; an outcome on a bad
// name.
std::optional<Outcome> ApplyProcessor(Session& Ses, const BoxArgs& A, TargetPlan& Plan);
// The part as text and JSON fields of the outcome.
void ShowPlan(const Session& Ses, const TargetPlan& Plan, Outcome& O);

} // namespace vortan::cli
