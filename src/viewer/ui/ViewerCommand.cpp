#include "viewer/ui/ViewerCommand.h"

#include "ui/Shell.h"
#include "viewer/ui/TShowRom.h"

namespace vortan {

void InstallViewerCommand(Shell& Sh, TShowRom& Win) {
    Sh.OnMenuItem(QStringLiteral("MemoryDumpanzeigen1"), [&Sh, &Win] {
        Win.exec();
        Sh.RefreshInfo();
    });
}

} // namespace vortan
