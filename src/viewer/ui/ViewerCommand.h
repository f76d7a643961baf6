#pragma once
// The service menu's command that opens the hex-dump viewer.

namespace vortan {

class Shell;
class TShowRom;

void InstallViewerCommand(Shell& Sh, TShowRom& Win);

} // namespace vortan
