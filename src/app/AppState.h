#pragma once
// Everything the application works on, created once by main (and by each test for itself).

#include <filesystem>

#include "config/CoTypVar.h"
#include "config/ProgramFolder.h"
#include "image/MemRout.h"

namespace vortan {

struct AppState {
    explicit AppState(ProgramFolder Folder, std::filesystem::path MarkerFile = "kq.txt")
        : Folder(std::move(Folder)), MarkerFile(std::move(MarkerFile)) {}

    ProgramFolder Folder;
    // Shows the service menus while it exists; a bare name is looked up in the working directory.
    std::filesystem::path MarkerFile;
    MemImage Mem;
    Settings Set;
};

} // namespace vortan
