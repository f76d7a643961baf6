#pragma once
// Everything the application works on, created once by main (and by each test for itself).
// The port layer itself lives with whoever built its devices; the state only uses it.

#include "config/CoTypVar.h"
#include "config/ProgramFolder.h"
#include "image/MemRout.h"
#include "port/ComRt.h"
#include "protocol/LinkSession.h"
#include "protocol/Progrout.h"

#include <filesystem>

namespace vortan {

// Where the current processor and its fuses come from: only a named part is programmed by the
// command line.
enum class PartSource { Settings, Record, Descriptor };

struct AppState {
    AppState(ProgramFolder Folder, ComRt& Com, std::filesystem::path MarkerFile = "kq.txt")
        : Folder(std::move(Folder)), MarkerFile(std::move(MarkerFile)), Com(Com) {}

    ProgramFolder Folder;
    // Shows the service menus while it exists; a bare name is looked up in the working directory.
    std::filesystem::path MarkerFile;
    MemImage Mem;
    Settings Set;
    ComRt& Com;
    Progrout Prog{Com, Set};
    PartSource PartFrom = PartSource::Settings;
    // What the last box command did to the target: a look at the box (the main window's
    // activation) holds the target in programming mode only while no run has let it go.
    TargetAfterRun TargetAfterLastRun = TargetAfterRun::Keep;
};

} // namespace vortan
