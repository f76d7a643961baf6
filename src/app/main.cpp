// Program entry: the application object, all windows once, then the event loop.
#include <QApplication>
#include <QScreen>

#include "app/AppIcon.h"
#include "app/AppState.h"
#include "app/AppWindows.h"
#include "app/Dialogs.h"
#include "app/TFMain.h"
#include "config/PersistFiles.h"
#include "port/backends/PortStack.h"

int main(int argc, char** argv) {
    QApplication App(argc, argv);
    QApplication::setWindowIcon(vortan::MakeAppIcon());

    const vortan::ProgramFolder Folder{QCoreApplication::applicationDirPath().toStdString()};
    vortan::PortStack Port(Folder, [Folder](const std::string& Txt, int32_t Data) {
        vortan::AppendLogFile(Folder, Txt, Data);
    });
    vortan::AppState State(Folder, Port.Com);
    vortan::QtDialogs Dlg;
    vortan::AppWindows Windows(State, Dlg);

    vortan::TFMain& Main = *Windows.FMain;
    Main.move(Main.screen()->availableGeometry().center() - Main.rect().center());
    Main.show();
    return App.exec();
}
