#pragma once
// The transfer of the current file into one slot of the box as the main menu runs it: the
// size check, the reload of the file, the write with its progress window, the slot list read
// again and the messages. It reports through a small view, so it runs without windows.

#include "base/Progress.h"
#include "config/CoTypVar.h"
#include "config/ProgramFolder.h"
#include "image/MemRout.h"
#include "protocol/LinkSession.h"

#include <cstdint>
#include <string>

namespace vortan {

struct SlotJob {
    MemImage& Mem;
    Settings& S;
    const ProgramFolder& Folder;
    // Whether the association file takes the file's format, processor and fuses once the slot
    // holds it: false where nobody named the processor for this file.
    bool RecordFile = true;
};

// What the transfer shows. Texts arrive in the chosen language.
class SlotTransferView {
  public:
    virtual ~SlotTransferView() = default;
    // The progress window of the write: its steps, bar and Cancel button.
    virtual Progress& Window() = 0;
    // Shows the window with its (German) title and first step; hides it again.
    virtual void ShowWindow(const std::string& Title, const std::string& Step) = 0;
    virtual void HideWindow() = 0;
    // The window takes the chosen language once a transfer was tried.
    virtual void WindowLanguage() = 0;
    virtual void ErrorBox(const std::string& Text) = 0;
    // A message box without an icon.
    virtual void PlainBox(const std::string& Text) = 0;
    // The main window's status line and panel.
    virtual void MainStatus(const std::string& Text) = 0;
    virtual void RefreshInfo() = 0;
    virtual void ReloadSlotList(LinkSession& Link) = 0;
};

// The image must fit the storage that the last handshake reported. False, with the message
// shown, when it does not.
bool SlotFits(const SlotJob& J, SlotTransferView& V);

// After the box answered on Link: reloads the file, refuses a box in its bootloader and an image
// too large for the storage the box has just reported, writes the image into slot FlNr (1..16)
// and reads the slot list again. True when the box's check passed. A write that fails or is
// cancelled erases the slot again, and the message says whether it is now empty. Another slot
// that changed on the way fails the transfer, and the message names it.
bool DatenInFlashSenden(LinkSession& Link, const SlotJob& J, int32_t FlNr, SlotTransferView& V);

} // namespace vortan
