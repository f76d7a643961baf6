// Every long conversation with the box, once left alone and once with the user pulling at
// everything while it runs: the main window activated, every menu item triggered, Escape, the
// close box, OK and the start button of the running window. The box must hear no byte of a
// second conversation, the run must end as it did when left alone, and the result must hold the
// image. The box is vortan-sim on a pty, or the same box in process on a fake clock where the
// conversation's fixed waits would only cost time.
#include "FixtureImage.h"
#include "ScriptedDialogs.h"
#include "SimProcess.h"
#include "app/AppWindows.h"
#include "app/TFMain.h"
#include "config/Catalogue.h"
#include "dmx/ui/TFProgOverDMX.h"
#include "formats/RWFiles.h"
#include "port/FakeFtdiDriver.h"
#include "port/backends/TermiosSerialDevice.h"
#include "programming/ui/DeviceCommands.h"
#include "programming/ui/TFReadAvr.h"
#include "programming/ui/TProgAvr.h"
#include "programming/ui/TVerifyAvr.h"
#include "sim/CommandLine.h"
#include "sim/SimLink.h"
#include "sim/StateFiles.h"
#include "storage/ui/TFFlashSave.h"
#include "update/ui/TFVortan2Update.h"
#include "viewer/ui/DumpView.h"
#include "viewer/ui/TShowRom.h"

#include <QAction>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vortan {
namespace {

// The program's serial device with a tap: the bytes the box received, how often the link was
// opened, and a hook that runs inside a write, in the middle of a conversation.
class TapDevice final : public SerialDevice {
  public:
    explicit TapDevice(SerialDevice& Real) : Real(Real) {}
    bool Open(const std::string& Path, int32_t Baud) override {
        ++Opens;
        return Real.Open(Path, Baud);
    }
    void Close() override { Real.Close(); }
    bool IsOpen() const override { return Real.IsOpen(); }
    bool Write(const uint8_t* Data, std::size_t Count) override {
        Sent.append(reinterpret_cast<const char*>(Data), Count);
        const bool Ok = Real.Write(Data, Count);
        Steady += Count - static_cast<std::size_t>(std::count(Data, Data + Count, 0xC7));
        if (!At.empty() && Sent.size() >= At.front()) {
            At.erase(At.begin());
            if (Hook) Hook();
        }
        if (LastAt > 0 && Steady >= LastAt) {
            LastAt = 0;
            if (Hook) Hook();
        }
        return Ok;
    }
    int32_t ReadByte(int32_t TimeoutMs) override { return Real.ReadByte(TimeoutMs); }
    void Purge() override { Real.Purge(); }

    std::string Sent;
    int Opens = 0;
    // Byte counts at which Hook runs, ascending.
    std::vector<std::size_t> At;
    // Bytes without the buffer level queries, whose number depends on the wire's timing; at
    // LastAt of them Hook runs once more.
    std::size_t Steady = 0;
    std::size_t LastAt = 0;
    std::function<void()> Hook;

  private:
    SerialDevice& Real;
};

// The in-process box that the simulator's options describe; null when they do not parse.
std::unique_ptr<sim::SimLink> InProcessBox(Clock& Clk, const std::vector<std::string>& SimArgs) {
    sim::ServerOptions O;
    std::string Error;
    if (!sim::ParseCommandLine(SimArgs, O, Error)) return nullptr;
    return std::make_unique<sim::SimLink>(Clk, O.Box);
}

// One simulator and the program on top of it, in a folder of their own: vortan-sim on a pty
// with the steady clock, or in process on the fake clock.
struct Box {
    Box(const std::vector<std::string>& SimArgs, bool InProcess)
        : InProcess(InProcess), Link(InProcess ? InProcessBox(Fake, SimArgs) : nullptr) {
        if (InProcess) {
            Started = Link != nullptr;
        } else {
            std::vector<std::string> Args = SimArgs;
            for (const std::string& A : {std::string("--com"), std::string("1"), std::string("--folder"),
                                         Folder.Dir.string(), std::string("--dump"), DumpDir()})
                Args.push_back(A);
            Started = Sim.Start(VORTAN_SIM_EXE, Args);
        }
        Win = std::make_unique<AppWindows>(State, Dlg);
    }
    ~Box() { Win.reset(); }

    TFMain& Main() { return *Win->FMain; }
    std::string DumpDir() const { return Folder.File("dump").string(); }
    // A dump file of the simulator's state; closes the program and stops the simulator, which
    // writes its dumps on its way out (the in-process box writes the same files). Read the
    // windows before.
    std::string Dumped(const std::string& Name) {
        Win.reset();
        std::string Error;
        if (!InProcess) {
            Sim.Stop();
        } else if (Link) {
            EXPECT_TRUE(sim::DumpState(Link->Box(), DumpDir(), Error)) << Error;
        }
        std::ifstream In(Folder.File("dump") / Name, std::ios::binary);
        return {std::istreambuf_iterator<char>(In), {}};
    }
    // A binary file of the bytes as the current file, loaded, for processor Proz.
    void UseFile(const std::string& Bytes, int32_t Proz) {
        const std::string Name = Folder.File("image.bin").string();
        std::ofstream(Name, std::ios::binary) << Bytes;
        State.Set.AktFileName = Name;
        State.Set.FileFormat = BinFile;
        State.Set.ProzTyp = Proz;
        ASSERT_EQ(LoadFile(State.Mem, Name, BinFile, State.Set.Language), "");
        GetDataInfo(State.Mem);
    }
    // Triggers Item; Inside acts in the modal window that it opens.
    void Command(QAction* Item, const std::function<void()>& Inside) {
        QTimer::singleShot(0, Inside);
        Item->trigger();
    }
    void Program() {
        TProgAvr& W = *Win->ProgAvr;
        W.ChSetLock->setChecked(false);
        Command(Win->Device->Programmieren2, [&W] {
            W.BtnProgAvr->click();
            W.BtnBeenden->click();
        });
    }

    const bool InProcess;
    QTemporaryDir Dir;
    ProgramFolder Folder{Dir.path().toStdString()};
    bench::SimProcess Sim;
    bool Started = false;
    SteadyClock Steady;
    FakeClock Fake;
    std::unique_ptr<sim::SimLink> Link;
    TermiosSerialDevice Serial;
    TapDevice Tap{InProcess && Link ? static_cast<SerialDevice&>(*Link) : Serial};
    FakeFtdiDriver Ftdi{Fake};
    D2XXUnit Usb{Ftdi};
    // The pty is COM1 in the folder's map; the in-process box is the system's only port.
    ComPortMap Ports{
        Folder, [this] { return InProcess ? std::vector<std::string>{"box"} : std::vector<std::string>{}; }};
    ComRt Com{Tap, Usb, InProcess ? static_cast<Clock&>(Fake) : Steady, Ports, nullptr};
    AppState State{Folder, Com, Folder.File("kq.txt").string()};
    ScriptedDialogs Dlg;
    std::unique_ptr<AppWindows> Win;
};

std::string Pattern(int Count) {
    std::string S;
    for (int A = 0; A < Count; ++A)
        S.push_back(static_cast<char>((A * 13 + 1) & 0xFF));
    return S;
}

struct Conversation {
    const char* Name;
    std::vector<std::string> SimArgs;
    // Sets up the image and what the box must hold before the conversation.
    std::function<void(Box&)> Prepare;
    // Starts the conversation and ends it as the user would.
    std::function<void(Box&)> Run;
    // The window that runs it, with the objectNames of its OK and start buttons ("" for none).
    std::function<QWidget*(Box&)> Window;
    const char* Ok;
    const char* Start;
    // What the run leaves: a text of the window, and box memory or image bytes.
    std::function<std::string(Box&)> Result;
    // What Result must be; without it, what the run left alone gave.
    std::function<std::string(Box&)> Expected;
    // Against the in-process box on the fake clock rather than vortan-sim on a pty.
    bool InProcess = false;
};

// What a run showed and what the box heard.
struct Outcome {
    std::string Sent;
    int Opens = 0;
    std::vector<QString> Shown;
    QString Status;
    std::string Result;
    std::string Expected;
};

void PrintTo(const Conversation& C, std::ostream* Os) {
    *Os << C.Name;
}

// The conversation without what depends on the wire's timing: a handshake that the box did
// not answer in time is sent again, and the fixture update asks for the tunnel buffer's level
// as often as the buffer needs to drain. Neither is a second conversation.
std::string WithoutTiming(std::string S) {
    const std::string Attempt("\xC0\xC0\xC0\xC0\xAA\x55\x5A\xA5\xC0\xC0\xC0\xC0\xC0\xC1", 14);
    for (std::size_t P = S.find(Attempt + Attempt); P != std::string::npos; P = S.find(Attempt + Attempt, P))
        S.erase(P, Attempt.size());
    std::erase(S, '\xC7');
    return S;
}

// Empty when the two are the same, otherwise where they part, in hex.
std::string Difference(const std::string& A, const std::string& B) {
    if (A == B) return {};
    std::size_t I = 0;
    while (I < A.size() && I < B.size() && A[I] == B[I])
        ++I;
    const auto Hex = [I](const std::string& S) {
        std::string Out;
        for (std::size_t K = I; K < S.size() && K < I + 12; ++K)
            Out +=
                QStringLiteral("%1 ").arg(static_cast<uint8_t>(S[K]), 2, 16, QLatin1Char('0')).toStdString();
        return Out;
    };
    return "byte " + std::to_string(I) + " of " + std::to_string(A.size()) + "/" + std::to_string(B.size()) +
           ": " + Hex(A) + "/ " + Hex(B);
}

int Handshakes(const std::string& S) {
    const std::string Magic("\xAA\x55\x5A\xA5", 4);
    int N = 0;
    for (std::size_t P = S.find(Magic); P != std::string::npos; P = S.find(Magic, P + 1))
        ++N;
    return N;
}

// Everything a user can pull at while the conversation runs.
void PullAtEverything(Box& B, const Conversation& C) {
    TFMain& Main = B.Main();
    QEvent Activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(&Main, &Activate);
    Main.activateWindow();
    for (QAction* A : Main.findChildren<QAction*>())
        if (!A->isSeparator() && A->menu() == nullptr) A->trigger();
    QWidget* W = C.Window(B);
    QTest::keyClick(W, Qt::Key_Escape);
    W->close();
    for (const char* Name : {C.Ok, C.Start})
        if (*Name != 0) W->findChild<QPushButton*>(Name)->click();
}

// The same in the run's last stretch, where the run may let no events through: the input is
// queued as the window system would queue it, and must be dropped when the run ends.
void QueueEverything(Box& B, const Conversation& C) {
    const auto Click = [](QWidget* W, QPoint P) {
        for (QEvent::Type T : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
            QCoreApplication::postEvent(
                W, new QMouseEvent(T, QPointF(P), QPointF(W->mapToGlobal(P)), Qt::LeftButton,
                                   T == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                   Qt::NoModifier));
    };
    const auto Key = [](QWidget* W, Qt::Key K) {
        for (QEvent::Type T : {QEvent::KeyPress, QEvent::KeyRelease})
            QCoreApplication::postEvent(W, new QKeyEvent(T, K, Qt::NoModifier));
    };
    QMenuBar* Bar = B.Main().menuBar();
    for (QAction* A : Bar->actions())
        if (A->menu() == nullptr && A->isVisible()) Click(Bar, Bar->actionGeometry(A).center());
    QCoreApplication::postEvent(&B.Main(), new QCloseEvent);
    QWidget* W = C.Window(B);
    Key(W, Qt::Key_Escape);
    QCoreApplication::postEvent(W, new QCloseEvent);
    for (const char* Name : {C.Ok, C.Start})
        if (*Name != 0) {
            auto* Btn = W->findChild<QPushButton*>(Name);
            Click(Btn, Btn->rect().center());
            Key(Btn, Qt::Key_Space);
        }
}

// Per conversation, the steady bytes of its run left alone, which runs first.
std::map<std::string, std::size_t> LastWrite;

Outcome RunOnce(const Conversation& C, std::size_t Interfere) {
    Box B(C.SimArgs, C.InProcess);
    EXPECT_TRUE(B.Started);
    C.Prepare(B);
    B.Dlg.Log.clear();
    B.Tap.Sent.clear();
    B.Tap.Steady = 0;
    B.Tap.Opens = 0;
    int Pulls = 0;
    if (Interfere > 0) {
        B.Tap.At = {Interfere / 4, Interfere / 2, Interfere * 3 / 4};
        // The last at the run's last write, as the run left alone made it.
        B.Tap.LastAt = LastWrite[C.Name];
        B.Tap.Hook = [&] {
            if (++Pulls < 4)
                PullAtEverything(B, C);
            else
                QueueEverything(B, C);
        };
    }
    C.Run(B);
    B.Tap.Hook = nullptr;
    if (Interfere == 0) LastWrite[C.Name] = B.Tap.Steady;
    // Whatever is still queued runs now and would show below.
    QCoreApplication::processEvents();
    EXPECT_EQ(Pulls, Interfere > 0 ? 4 : 0) << "the pulls came while the conversation ran";
    Outcome O;
    O.Sent = B.Tap.Sent;
    O.Opens = B.Tap.Opens;
    // File dialogs start in the run's own folder.
    for (const auto& S : B.Dlg.Log)
        O.Shown.push_back(QString(S.Text).replace(QString::fromStdString(B.Folder.Dir.string()), "<folder>"));
    O.Status = B.Main().StatusMsg->text();
    O.Result = C.Result(B);
    if (C.Expected) O.Expected = C.Expected(B);
    return O;
}

class OneConversation : public ::testing::TestWithParam<Conversation> {};

TEST_P(OneConversation, NothingTheUserDoesDuringTheRunReachesTheBoxOrChangesItsEnd) {
    const Conversation& C = GetParam();
    const Outcome Alone = RunOnce(C, 0);
    ASSERT_GT(Alone.Sent.size(), 16u);
    if (C.Expected) {
        EXPECT_EQ(Alone.Result, Alone.Expected) << "the result holds the image";
    }

    const Outcome Pulled = RunOnce(C, Alone.Sent.size());
    EXPECT_EQ(Difference(WithoutTiming(Pulled.Sent), WithoutTiming(Alone.Sent)), "")
        << "the box heard a byte of a second conversation";
    EXPECT_EQ(Handshakes(WithoutTiming(Pulled.Sent)), Handshakes(WithoutTiming(Alone.Sent)));
    EXPECT_EQ(Pulled.Opens, Alone.Opens);
    EXPECT_EQ(Pulled.Shown, Alone.Shown);
    EXPECT_EQ(Pulled.Status, Alone.Status);
    EXPECT_EQ(Pulled.Result, C.Expected ? Pulled.Expected : Alone.Result) << "the result holds the image";
}

constexpr int32_t IMAGE_BYTES = 3000;

std::string TargetImage(Box& B) {
    std::string Flash = B.Dumped("target-flash.bin");
    return Flash.substr(0, IMAGE_BYTES);
}

std::string ReadImage(Box& B) {
    std::string S;
    for (int32_t A = 0; A < IMAGE_BYTES; ++A)
        S.push_back(static_cast<char>(B.State.Mem.ByteAt(A)));
    return S;
}

std::string Dump(Box& B) {
    std::string S;
    const DumpView& V = *B.Win->ShowRom->RomWin;
    for (int64_t L = 0; L < V.LineCount(); ++L)
        S += V.Line(L).toStdString() + "\n";
    return S;
}

// The viewer's dump of source Radio; the result is the text it shows. Target flash must show
// the image from its first line; the other memories must show what the run left alone showed.
Conversation ViewerDump(const char* Name, const char* Radio, bool InProcess = false) {
    std::function<std::string(Box&)> Expected;
    if (std::string(Radio) == "RB1") {
        Expected = [](Box& B) {
            const std::string Text = Dump(B);
            return Text.find(" 01 0E 1B 28") != std::string::npos ? Text
                                                                  : std::string("no image in the dump");
        };
    }
    return {Name,
            {"--target", "23", "--no-delays"},
            [](Box& B) {
                B.UseFile(Pattern(IMAGE_BYTES), ATMEGA32);
                B.Program();
            },
            [Radio](Box& B) {
                TShowRom& W = *B.Win->ShowRom;
                B.Command(B.Main().MemoryDumpanzeigen1, [&W, Radio] {
                    W.findChild<QRadioButton*>(Radio)->setChecked(true);
                    W.Btn_Einlesen->click();
                    W.BtnOk->click();
                });
            },
            [](Box& B) -> QWidget* { return B.Win->ShowRom; },
            "BtnOk",
            "Btn_Einlesen",
            [](Box& B) { return Dump(B); },
            Expected,
            InProcess};
}

const std::vector<uint8_t> FIXTURE = test::FixtureImage(3000, 7, 2, ATMEGA32);

std::string Firmware() {
    std::string Bin = Pattern(1000);
    const unsigned char Desc[] = {0,    0,    3,  10, 16,   4,    0,    0,   0xA5,
                                  0x55, 0x07, 31, 25, 0xFF, 0xC8, 0xFF, 'N', 0};
    Bin.replace(0x1F8, sizeof Desc, reinterpret_cast<const char*>(Desc), sizeof Desc);
    return Bin;
}

const Conversation CONVERSATIONS[] = {
    {"Programming",
     {"--target", "23", "--no-delays"},
     [](Box& B) { B.UseFile(Pattern(IMAGE_BYTES), ATMEGA32); },
     [](Box& B) { B.Program(); },
     [](Box& B) -> QWidget* { return B.Win->ProgAvr; },
     "BtnBeenden",
     "BtnProgAvr",
     [](Box& B) {
         const std::string Info = B.Win->ProgAvr->LInfo->text().toStdString();
         return Info + "\n" + TargetImage(B);
     },
     [](Box&) { return "Programmieren ohne Fehler beendet !!!\n" + Pattern(IMAGE_BYTES); }},
    {"Verify",
     {"--target", "23", "--no-delays"},
     [](Box& B) {
         B.UseFile(Pattern(IMAGE_BYTES), ATMEGA32);
         B.Program();
     },
     [](Box& B) {
         TVerifyAvr& W = *B.Win->VerifyAvr;
         B.Command(B.Win->Device->Prfen1, [&W] {
             W.StartVerify->click();
             W.BtnOK->click();
         });
     },
     [](Box& B) -> QWidget* { return B.Win->VerifyAvr; },
     "BtnOK",
     "StartVerify",
     [](Box& B) { return B.Win->VerifyAvr->LInfo->text().toStdString(); },
     [](Box&) { return std::string("Daten stimmen mit Puffer ueberein !!!"); }},
    {"ReadBack",
     {"--target", "23", "--no-delays"},
     [](Box& B) {
         B.UseFile(Pattern(IMAGE_BYTES), ATMEGA32);
         B.Program();
         B.State.Mem.ClearMem();
     },
     [](Box& B) {
         TFReadAvr& W = *B.Win->FReadAvr;
         B.Command(B.Win->Device->Einlesen1, [&W] {
             W.StartVerify->click();
             W.BtnOK->click();
         });
     },
     [](Box& B) -> QWidget* { return B.Win->FReadAvr; },
     "BtnOK",
     "StartVerify",
     [](Box& B) { return B.Win->FReadAvr->LInfo->text().toStdString() + "\n" + ReadImage(B); },
     [](Box&) { return "Alle Daten in Puffer eingelesen !!!\n" + Pattern(IMAGE_BYTES); }},
    {"SlotTransfer",
     {"--no-delays"},
     [](Box& B) {
         B.UseFile(Pattern(30000), ATMEGA32);
         B.Main().FormActivate();
     },
     [](Box& B) { B.Main().AVRDatenfrTasteItems[2]->trigger(); },
     [](Box& B) -> QWidget* { return B.Win->FFlashSave; },
     "",
     "",
     [](Box& B) {
         const std::string Status = B.Main().StatusMsg->text().toStdString();
         const std::string Slot = B.Dumped("slot-03.bin");
         return Status + "\n" +
                (Slot.find(Pattern(30000).substr(0, 4000)) != std::string::npos ? "image" : "no image");
     },
     [](Box&) { return std::string("Daten erfolgreich in Programmer uebertragen\nimage"); }},
    {"EraseAll",
     {"--no-delays"},
     [](Box& B) {
         B.UseFile(Pattern(30000), ATMEGA32);
         B.Main().FormActivate();
         B.Main().AVRDatenfrTasteItems[4]->trigger();
         B.Dlg.Answers = {true};
     },
     [](Box& B) { B.Main().MI_DelProgFlash->trigger(); },
     [](Box& B) -> QWidget* { return B.Win->FFlashSave; },
     "",
     "",
     [](Box& B) {
         std::string All;
         for (int S = 1; S <= SLOT_COUNT; ++S)
             All += B.Dumped("slot-" + std::string(S < 10 ? "0" : "") + std::to_string(S) + ".bin");
         return All.find_first_not_of('\xFF') == std::string::npos ? std::string("all slots erased")
                                                                   : std::string("a slot kept data");
     },
     [](Box&) { return std::string("all slots erased"); }},
    ViewerDump("ViewerTargetFlash", "RB1"),
    ViewerDump("ViewerBoxRam", "RB2"),
    // The box's flash comes byte by byte, each awaited for 30 ms; over a pty the system hands
    // each reply over in a worker of its own, which on a busy machine can take longer.
    ViewerDump("ViewerBoxFlash", "RB3", true),
    {"FixtureUpdate",
     // The box drains its tunnel at the DMX line's pace on the fake clock, where the run's fixed
     // waits (16 s for this image) cost nothing.
     {"--fixture-cpu", "23"},
     [](Box& B) {
         const std::string Name = B.Folder.File("fixture.bin").string();
         test::WriteImage(Name, FIXTURE);
         B.State.Set.AktFileName = Name;
         B.State.Set.FileFormat = BinFile;
         B.State.Set.ProzTyp = ATMEGA32; // the fixture's controller: its page size
         ASSERT_EQ(LoadFile(B.State.Mem, Name, BinFile, B.State.Set.Language), "");
         B.Win->FProgOverDMX->CB_VProg->setChecked(true);
     },
     [](Box& B) {
         TFProgOverDMX& W = *B.Win->FProgOverDMX;
         B.Command(B.Main().findChild<QAction*>("ProgOverDMX"), [&W] {
             W.BtnProgOvDmx->click();
             W.BtnBeenden->click();
         });
     },
     [](Box& B) -> QWidget* { return B.Win->FProgOverDMX; },
     "BtnBeenden",
     "BtnProgOvDmx",
     [](Box& B) {
         const bool Finished = B.Win->FProgOverDMX->LastEnd == DmxRunEnd::Finished;
         return std::string(Finished ? "finished\n" : "not finished\n") +
                B.Dumped("fixture-flash.bin").substr(0, 3000);
     },
     [](Box&) { return "finished\n" + std::string(FIXTURE.begin(), FIXTURE.end()); },
     true},
    {"BoxUpdate",
     {"--no-delays"},
     [](Box& B) {
         MemImage Fw;
         for (std::size_t A = 0; A < Firmware().size(); ++A)
             Fw.WriteByte(static_cast<int32_t>(A), static_cast<uint8_t>(Firmware()[A]));
         const std::string Name = B.Folder.File("fw.hex").string();
         ASSERT_EQ(SaveFile(Fw, Name, IntStHex, DEUTSCH), "");
         B.Dlg.Files.push_back(QString::fromStdString(Name));
     },
     [](Box& B) { B.Main().findChild<QAction*>("MI_Vortan2Update")->trigger(); },
     [](Box& B) -> QWidget* { return B.Win->FVortan2Update; },
     "",
     "",
     [](Box& B) {
         const std::string Status = B.Main().StatusMsg->text().toStdString();
         return Status + "\n" + B.Dumped("box-firmware.bin").substr(0, 1000);
     },
     [](Box&) { return "Update OK !\n" + Firmware(); }},
};

INSTANTIATE_TEST_SUITE_P(Conversations, OneConversation, ::testing::ValuesIn(CONVERSATIONS),
                         [](const auto& I) { return std::string(I.param.Name); });

} // namespace
} // namespace vortan
