#include "patcher/ui/PatcherCommand.h"

#include "patcher/ui/TFAddBootDat.h"
#include "ui/Shell.h"

namespace vortan {

void InstallPatcherCommand(Shell& Sh, TFAddBootDat& Win) {
    Sh.AddMenuItem(
        {"MI_Kesto", "MiAddBootloaderData", "Bootloader-Daten anfuegen", "Bootloader-Daten anfuegen"},
        [&Sh, &Win] {
            Win.exec();
            Sh.RefreshInfo();
        });
}

} // namespace vortan
