#pragma once
// The box update as the menu command runs it: the running application is asked into its
// bootloader, the firmware is loaded once the bootloader answered, written, and the box is left
// as FinishUpdate decides. A completed write counts only once the started firmware answers the
// handshake with its versions, the firmware version (PgVers) the one its descriptor names when it
// has one. Runs on the caller's session, which need not have
// identified the box.

#include "config/CoTypVar.h"
#include "image/MemRout.h"
#include "protocol/LinkSession.h"
#include "update/UVortan2Update.h"

#include <functional>

namespace vortan {

class BoxUpdateView {
  public:
    virtual ~BoxUpdateView() = default;
    // The update window: its steps and its bar.
    virtual Progress& Steps() = 0;
    // After the bootloader answered: the firmware into the image; false when none was loaded.
    virtual bool LoadFirmware() = 0;
    // Runs the write inside the update window; returns the write's result code.
    virtual int32_t AroundWrite(const std::function<int32_t()>& Write) = 0;
};

struct BoxUpdateResult {
    bool BootloaderOnline = false;
    int32_t Code = UPDATE_NOT_RUN;
    // How the box was left; meaningful once the bootloader answered.
    UpdateEnd End = UpdateEnd::AppStarted;
};

BoxUpdateResult RunBoxUpdate(LinkSession& Link, MemImage& Mem, Settings& S, BoxUpdateView& V);

} // namespace vortan
