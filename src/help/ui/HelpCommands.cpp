#include "help/ui/HelpCommands.h"

#include "help/ui/TFCopyRight.h"
#include "help/ui/TFHlpProgSig.h"
#include "help/ui/THelpProgKabel.h"
#include "ui/Shell.h"

#include <QLabel>

namespace vortan {

void InstallHelpCommands(Shell& Sh, THelpProgKabel& Kabel, TFHlpProgSig& Sig, TFCopyRight& About) {
    Sh.OnMenuItem(QStringLiteral("Kabelbelegung1"), [&Sh, &Kabel] {
        Kabel.SetLanguage(Sh.State().Set.Language);
        Kabel.exec();
        Sh.RefreshInfo();
    });
    Sh.OnMenuItem(QStringLiteral("MHlpSig"), [&Sh, &Sig] {
        Sig.SetLanguage(Sh.State().Set.Language);
        Sig.exec();
        Sh.RefreshInfo();
    });
    Sh.OnMenuItem(QStringLiteral("MI_Copyright"), [&Sh, &About] {
        // The number of the main window's "Vers.: 6.08".
        if (const auto* Version = Sh.Window()->findChild<QLabel*>(QStringLiteral("LSVersion")))
            About.LCrVers->setText(Version->text().mid(6, 5));
        About.exec();
        Sh.RefreshInfo();
    });
}

} // namespace vortan
