#pragma once
// The box update as the menu command runs it: the running application is asked into its
// bootloader, the firmware is loaded once the bootloader answered, written, and the box is left
// as FinishUpdate decides. The link is opened here and closed on every path.

#include "config/CoTypVar.h"
#include "image/MemRout.h"
#include "protocol/Progrout.h"
#include "update/UVortan2Update.h"

namespace vortan {

class BoxUpdateView {
  public:
    virtual ~BoxUpdateView() = default;
    // The update window: its steps and its bar.
    virtual Progress& Steps() = 0;
    // After the bootloader answered: the firmware into the image; false when none was loaded.
    virtual bool LoadFirmware() = 0;
    // Around the write; the end with its result code.
    virtual void WriteStarts() = 0;
    virtual void WriteEnded(int32_t Code) = 0;
};

struct BoxUpdateResult {
    bool BootloaderOnline = false;
    int32_t Code = UPDATE_NOT_RUN;
    // How the box was left; meaningful once the bootloader answered.
    UpdateEnd End = UpdateEnd::AppStarted;
};

BoxUpdateResult RunBoxUpdate(ComRt& Com, Progrout& Prog, MemImage& Mem, Settings& S, BoxUpdateView& V);

} // namespace vortan
