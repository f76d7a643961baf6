#pragma once
// A program folder of its own, a scripted answerer and the windows, started on demand so that
// a test can prepare the settings file first.

#include "ScriptedDialogs.h"
#include "WrappedDevice.h"
#include "app/AppWindows.h"
#include "app/TFMain.h"
#include "config/Catalogue.h"
#include "config/SettingsFile.h"
#include "dmx/FixtureImage.h"
#include "formats/RWFiles.h"
#include "port/ComRt.h"
#include "port/FakeFtdiDriver.h"
#include "session/AppState.h"
#include "sim/SimLink.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace vortan {

// The link to the simulated box, with a hook that runs after each write: inside a conversation,
// where a window would get no events.
class HookedLink final : public WrappedDevice {
  public:
    using WrappedDevice::WrappedDevice;
    bool Write(const uint8_t* Data, std::size_t Count) override {
        const bool Ok = Inner.Write(Data, Count);
        Sent += Count;
        if (AfterWrite) AfterWrite(Sent);
        return Ok;
    }
    std::size_t Sent = 0;
    std::function<void(std::size_t)> AfterWrite;
};

class AppFixture : public ::testing::Test {
  protected:
    QTemporaryDir Dir;
    ProgramFolder Folder{Dir.path().toStdString()};
    ScriptedDialogs Dlg;

    // The simulated box on COM1; BoxPresent = false leaves the port without a device.
    FakeClock Clk;
    std::unique_ptr<sim::SimLink> Box;
    std::unique_ptr<HookedLink> Wire;
    bool BoxPresent = false;
    FakeFtdiDriver Ftdi{Clk};
    D2XXUnit Usb{Ftdi};
    ComPortMap Ports{
        Folder, [this] { return BoxPresent ? std::vector<std::string>{"box"} : std::vector<std::string>{}; }};
    std::unique_ptr<ComRt> Com;

    std::unique_ptr<AppState> State;
    std::unique_ptr<AppWindows> Win;

    // Creates the state and all windows; FormCreate runs now.
    void Start(const sim::SimOptions& BoxOptions = {}) {
        Win.reset();
        State.reset();
        Box = std::make_unique<sim::SimLink>(Clk, BoxOptions);
        Wire = std::make_unique<HookedLink>(*Box);
        Com = std::make_unique<ComRt>(*Wire, Usb, Clk, Ports, [](const std::string&, int32_t) {});
        State = std::make_unique<AppState>(Folder, *Com, Dir.filePath("kq.txt").toStdString());
        Win = std::make_unique<AppWindows>(*State, Dlg);
    }
    TFMain& Main() { return *Win->FMain; }

    // Writes a settings file whose values differ from the defaults only where Change says.
    template <typename F> void StoreSettings(F Change) {
        Settings S;
        LoadDefaultData(S, Folder);
        Change(S);
        ASSERT_TRUE(SaveDefaultData(S, Folder));
    }

    std::string Path(const char* Name) const { return Dir.filePath(Name).toStdString(); }

    // The box on COM1, and as the current file fw.bin: a fixture image of Size bytes for an
    // ATmega32, which is also the controller of the fixture on the box's DMX line.
    std::vector<uint8_t> StartWithFixtureImage(std::size_t Size, sim::SimOptions O = {}) {
        BoxPresent = true;
        std::vector<uint8_t> Img = test::FixtureImage(Size, 7, 2, ATMEGA32);
        test::WriteImage(Path("fw.bin"), Img);
        StoreSettings([&](Settings& S) {
            S.AktFileName = Path("fw.bin");
            S.FileFormat = BinFile;
            S.ProzTyp = ATMEGA32;
        });
        O.FixtureCpu = ATMEGA32;
        Start(O);
        return Img;
    }
};

// Visible text of a control found by objectName: menu title, item text, label or window title.
inline QString Caption(QObject& Root, const QString& Name) {
    QObject* O = Root.objectName() == Name ? &Root : Root.findChild<QObject*>(Name);
    if (auto* M = qobject_cast<QMenu*>(O)) return M->title();
    if (auto* A = qobject_cast<QAction*>(O)) return A->text();
    if (auto* L = qobject_cast<QLabel*>(O)) return L->text();
    if (auto* W = qobject_cast<QWidget*>(O)) return W->windowTitle();
    ADD_FAILURE() << "no control " << Name.toStdString();
    return {};
}

// Whether a menu or item shows in its parent menu.
inline bool Shown(QObject& Root, const QString& Name) {
    QObject* O = Root.findChild<QObject*>(Name);
    if (auto* M = qobject_cast<QMenu*>(O)) return M->menuAction()->isVisible();
    if (auto* A = qobject_cast<QAction*>(O)) return A->isVisible();
    ADD_FAILURE() << "no menu item " << Name.toStdString();
    return false;
}

} // namespace vortan
