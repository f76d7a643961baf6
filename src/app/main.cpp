// Program entry: the application object, all windows once, then the event loop.
#include "app/AppIcon.h"
#include "app/AppWindows.h"
#include "app/TFMain.h"
#include "config/PersistFiles.h"
#include "port/backends/PortStack.h"
#include "session/AppState.h"
#include "ui/Dialogs.h"

#include <QApplication>
#include <QScreen>
#include <cstring>
#include <iostream>

int main(int argc, char** argv) {
    // Answered before any window system is needed.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::cout << "vortan " << VORTAN_VERSION << "\n";
        return 0;
    }
    QApplication App(argc, argv);
    QApplication::setWindowIcon(vortan::MakeAppIcon());

    const vortan::ProgramFolder Folder =
        vortan::ChooseProgramFolder(vortan::ExecutableDir(), vortan::UserDirsFromEnvironment());
    vortan::PortStack Port(
        Folder, [Folder](const std::string& Txt, int32_t Data) { vortan::AppendLogFile(Folder, Txt, Data); });
    vortan::AppState State(Folder, Port.Com);
    vortan::QtDialogs Dlg;
    vortan::AppWindows Windows(State, Dlg);

    vortan::TFMain& Main = *Windows.FMain;
    Main.move(Main.screen()->availableGeometry().center() - Main.rect().center());
    Main.show();
    // Also without a window manager (a bare X server) the window must become active, since
    // activation is when it looks for the box.
    Main.activateWindow();
    return App.exec();
}
