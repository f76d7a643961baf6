#pragma once
// The service menu's command that opens the bootloader-data patcher.

namespace vortan {

class Shell;
class TFAddBootDat;

void InstallPatcherCommand(Shell& Sh, TFAddBootDat& Win);

} // namespace vortan
