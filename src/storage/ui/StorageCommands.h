#pragma once
// The main menu's storage commands: transfer into a slot, reload the slot list, erase all.

namespace vortan {

class Shell;
class TFFlashSave;

void InstallStorageCommands(Shell& Sh, TFFlashSave& Win);

} // namespace vortan
