#pragma once
// The main menu's box firmware update: restart the box into its bootloader, let the user
// choose the new firmware, write it, and start the box's application again.

namespace vortan {

class Shell;
class TFVortan2Update;

void InstallVortan2Update(Shell& Sh, TFVortan2Update& Win);

} // namespace vortan
