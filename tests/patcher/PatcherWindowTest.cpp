// The patcher window on application images loaded as binary files: what it shows after a load,
// its refusals, and the patched block in the saved file, which keeps the format it was read in.
#include "AppFixture.h"
#include "formats/RWFiles.h"
#include "patcher/ui/TFAddBootDat.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>

namespace vortan {
namespace {

constexpr int32_t SIG = 0x200;
constexpr int32_t SIZE = 0x400;

struct Block {
    int32_t EraseTi, PgPrgTi, PageLen, Baud, VersMin, GerTyp, VersMaj, Cpu, FuseL, FuseH, FuseE;
};

class Patcher : public AppFixture {
  protected:
    TFAddBootDat* W = nullptr;
    std::string App;

    void SetUp() override {
        StoreSettings([](Settings& S) { S.FileFormat = BinFile; });
        Start();
        W = Win->FAddBootDat;
        W->show();
        App = Path("app.bin");
    }
    void TearDown() override { W->close(); }

    // A binary application with a type-7 block at SIG (0x11 elsewhere); Below gives the 8 bytes
    // before the magic.
    void WriteApp(const Block& B, const char* Title = "Leuchte") {
        std::string Bin(SIZE, '\x11');
        const int32_t Below[] = {0, 0, B.EraseTi, B.PgPrgTi, B.PageLen, B.Baud, B.VersMin, B.GerTyp};
        for (int I = 0; I < 8; ++I)
            Bin[std::size_t(SIG - 8 + I)] = static_cast<char>(Below[I]);
        const int32_t Tail[] = {0xA5, 0x55, 0x07, B.VersMaj, B.Cpu, B.FuseL, B.FuseH, B.FuseE};
        for (int I = 0; I < 8; ++I)
            Bin[std::size_t(SIG + I)] = static_cast<char>(Tail[I]);
        Bin.replace(SIG + 8, std::strlen(Title) + 1, Title, std::strlen(Title) + 1);
        std::ofstream(App, std::ios::binary) << Bin;
    }
    void Load() {
        Dlg.Files.push_back(QString::fromStdString(App));
        W->BtnAppLadenClick();
    }
    std::string FileBytes() {
        std::ifstream F(App, std::ios::binary);
        return {std::istreambuf_iterator<char>(F), {}};
    }
    void ChooseCpu(const char* Entry) {
        const int I = W->CB_CPU_ID->findText(QString::fromUtf8(Entry));
        ASSERT_GE(I, 0);
        W->CB_CPU_ID->setCurrentIndex(I);
        emit W->CB_CPU_ID->activated(I);
    }
    std::vector<int32_t> Bytes(const MemImage& Mem, int32_t From, int32_t To) {
        std::vector<int32_t> Out;
        for (int32_t A = From; A <= To; ++A)
            Out.push_back(Mem.ByteAt(A));
        return Out;
    }
    // The saved file is still the binary file it was, with the block patched in.
    void ExpectSavedBlock(int32_t From, const std::vector<int32_t>& Expected) {
        MemImage Ours;
        ASSERT_EQ(LoadFile(Ours, App, BinFile, DEUTSCH), "");
        EXPECT_EQ(Bytes(Ours, From, From + int32_t(Expected.size()) - 1), Expected);
        EXPECT_EQ(FileBytes().size(), std::size_t(SIZE));
    }
};

TEST_F(Patcher, DynamicAtmega32ShowsCatalogueValuesAndWritesThem) {
    WriteApp({9, 20, 128, 2, 4, 7, 3, 23, 0x3F, 0xC9, 0xFF});
    Load();
    ASSERT_TRUE(Dlg.Log.size() == 1u) << Dlg.Log.back().Text.toStdString();
    EXPECT_TRUE(W->RB_DynBl->isChecked());
    EXPECT_TRUE(W->RB_BR[2]->isChecked());
    EXPECT_EQ(W->CB_CPU_ID->currentText(), "ATMEGA32");
    EXPECT_EQ(W->EFL->text(), "$3F");
    EXPECT_EQ(W->EFH->text(), "$C9");
    EXPECT_FALSE(W->SE_PLen->isEnabled());
    EXPECT_EQ(W->LPLenB->text(), "128 Byte");
    EXPECT_EQ(W->SE_PagePrgTi->value(), 50);
    EXPECT_EQ(W->SE_EraseTi->value(), 3);
    EXPECT_EQ(W->SE_VersMin->value(), 4);
    EXPECT_EQ(W->EFL1->text(), "Leuchte             ");
    EXPECT_EQ(W->LAppLen->text(), QString::number(SIZE - 1));

    W->EFL1->setText("ABCDE");
    W->SE_GerTyp->setValue(12);
    W->BtnPatchAndSaveClick();
    ASSERT_EQ(Dlg.Log.size(), 1u) << Dlg.Log.back().Text.toStdString();
    ExpectSavedBlock(SIG - 8, {0,  0,    3,    50,   128, 2,   4,   12,  0xA5, 0x55, 0x07, 3,
                               23, 0x3F, 0xC9, 0xFF, 'A', 'B', 'C', 'D', 'E',  0,    0,    0});
}

TEST_F(Patcher, StaticModeZeroesTheBootloaderFields) {
    WriteApp({9, 20, 128, 2, 4, 7, 3, 23, 0x3F, 0xC9, 0xFF});
    Load();
    W->RB_StatBl->click();
    EXPECT_FALSE(W->SE_VersMin->isEnabled());
    EXPECT_FALSE(W->RB_BR[4]->isEnabled());
    EXPECT_TRUE(W->RB_BR[0]->isChecked());

    W->EFL1->setText("ABCDE");
    W->BtnPatchAndSaveClick();
    ASSERT_EQ(Dlg.Log.size(), 1u) << Dlg.Log.back().Text.toStdString();
    // The two times below stay as they were: a static block does not own them.
    ExpectSavedBlock(SIG - 8, {0,  0,    9,    20,   0,   0,   0,   7,   0xA5, 0x55, 0x07, 3,
                               23, 0x3F, 0xC9, 0xFF, 'A', 'B', 'C', 'D', 'E',  0,    0,    0});
}

TEST_F(Patcher, DynamicBlockOverStaticOneMovesUp4Bytes) {
    WriteApp({0, 0, 0, 0, 0, 7, 3, 23, 0x3F, 0xC9, 0xFF}, "ABCDE");
    Load();
    EXPECT_TRUE(W->RB_StatBl->isChecked());
    W->RB_DynBl->click();
    W->RB_BR[4]->setChecked(true);
    W->BtnPatchAndSaveClick();
    ASSERT_EQ(Dlg.Log.size(), 1u) << Dlg.Log.back().Text.toStdString();
    ExpectSavedBlock(SIG - 4, {0, 0, 3, 50, 128, 4, 0, 7, 0xA5, 0x55, 0x07, 3, 23, 0x3F, 0xC9, 0xFF});
}

TEST_F(Patcher, OldProcessorNumberBringsTheAtmega128Defaults) {
    WriteApp({0, 0, 0, 0, 0, 7, 3, 5, 0, 0, 0});
    Load();
    EXPECT_EQ(W->CB_CPU_ID->currentText(), "ATMEGA128");
    EXPECT_EQ(W->EFL->text(), "$3F");
    EXPECT_EQ(W->EFH->text(), "$C1");
    EXPECT_EQ(W->EFE->text(), "$FF");
    EXPECT_EQ(W->SE_GerTyp->value(), 5);
    EXPECT_EQ(W->SE_VersMaj->value(), 1);
    EXPECT_EQ(W->SE_VersMin->value(), 0);
    EXPECT_EQ(W->EFL1->text(), "???");
    EXPECT_TRUE(W->RB_StatBl->isChecked());
    // 256-byte pages: the byte ends at 255, the label tells the real size.
    EXPECT_EQ(W->SE_PLen->value(), 255);
    EXPECT_EQ(W->LPLenB->text(), "256 Byte");
}

TEST_F(Patcher, GenericProcessorHasNoFusesAndPagesOf16ByteUnits) {
    WriteApp({9, 20, 128, 2, 4, 7, 3, 23, 0x3F, 0xC9, 0xFF});
    Load();
    ChooseCpu("CPU-Generik-64KB");
    for (QLineEdit* F : {W->EFL, W->EFH, W->EFE}) {
        EXPECT_EQ(F->text(), "---");
        EXPECT_FALSE(F->isEnabled());
    }
    ASSERT_TRUE(W->SE_PLen->isEnabled());
    W->SE_PLen->setValue(16);
    EXPECT_EQ(W->LPLenB->text(), "256 Byte");
    ChooseCpu("CPU auswaehlen");
    EXPECT_EQ(W->LPLenB->text(), "? Byte");
    EXPECT_FALSE(W->SE_PLen->isEnabled());
    ChooseCpu("CPU-Generik-64KB");
    W->SE_PLen->setValue(16);

    W->BtnPatchAndSaveClick();
    ASSERT_EQ(Dlg.Log.size(), 1u) << Dlg.Log.back().Text.toStdString();
    ExpectSavedBlock(SIG - 4, {16, 2, 4, 7, 0xA5, 0x55, 0x07, 3, 248, 0, 0, 0});
}

TEST_F(Patcher, RefusalsLeaveTheFileAsItWas) {
    struct Case {
        const char* Name;
        std::function<void()> Prepare;
        const char* Message;
    };
    const Block Good{9, 20, 128, 2, 4, 7, 3, 23, 0x3F, 0xC9, 0xFF};
    const Case CASES[] = {
        {"nothing loaded", [] {}, "Keine Applikation geladen !!!"},
        {"fuse L above 255",
         [&] {
             Load();
             W->EFL->setText("$1FF");
         },
         "Fehler in Fuse L !!!"},
        {"fuse H not a number",
         [&] {
             Load();
             W->EFH->setText("C1");
         },
         "Fehler in Fuse H !!!"},
        {"fuse E negative",
         [&] {
             Load();
             W->EFE->setText("-1");
         },
         "Fehler in Fuse E !!!"},
    };
    for (const Case& C : CASES) {
        W->hide();
        W->show(); // a new showing forgets the application
        Dlg.Log.clear();
        WriteApp(Good);
        const std::string Before = FileBytes();
        C.Prepare();
        W->BtnPatchAndSaveClick();
        ASSERT_FALSE(Dlg.Log.empty()) << C.Name;
        EXPECT_EQ(Dlg.Log.back().Icon, MsgIcon::Error) << C.Name;
        EXPECT_EQ(Dlg.Log.back().Text, C.Message) << C.Name;
        EXPECT_EQ(FileBytes(), Before) << C.Name;
    }
}

TEST_F(Patcher, ImageWithoutCurrentBlockIsRefusedOnLoadAndOnPatch) {
    std::ofstream(App, std::ios::binary) << std::string(SIZE, '\x11');
    Load();
    ASSERT_EQ(Dlg.Log.size(), 2u);
    EXPECT_EQ(Dlg.Log[1].Text, "Sgnatur alt --> Bitte auf $A55507 wechseln");
    W->BtnPatchAndSaveClick();
    EXPECT_EQ(Dlg.Log.back().Text, "Keine Signatur gefunden !!!");
}

TEST_F(Patcher, AnIntelHexApplicationIsSavedAsIntelHex) {
    WriteApp({9, 20, 128, 2, 4, 7, 3, 23, 0x3F, 0xC9, 0xFF});
    MemImage Mem;
    ASSERT_EQ(LoadFile(Mem, App, BinFile, DEUTSCH), "");
    App = Path("app.hex");
    ASSERT_EQ(SaveFile(Mem, App, IntExHex, DEUTSCH), "");
    State->Set.FileFormat = IntExHex;
    Load();
    // The format chosen in the main window changes after the load; the file keeps its own.
    State->Set.FileFormat = BinFile;
    W->SE_GerTyp->setValue(12);
    W->BtnPatchAndSaveClick();
    ASSERT_EQ(Dlg.Log.size(), 1u) << Dlg.Log.back().Text.toStdString();
    ASSERT_EQ(FileBytes().substr(0, 1), ":");
#ifdef _WIN32
    GTEST_SKIP() << "the cross-check with srec_cat needs the build machine's tool, run by its shell";
#endif
    const std::string Bin = Path("back.bin");
    ASSERT_EQ(std::system(("srec_cat " + App + " -intel -o " + Bin + " -binary").c_str()), 0);
    std::ifstream F(Bin, std::ios::binary);
    const std::string Theirs{std::istreambuf_iterator<char>(F), {}};
    ASSERT_EQ(Theirs.size(), std::size_t(SIZE));
    EXPECT_EQ(uint8_t(Theirs[SIG - 1]), 12);
    EXPECT_EQ(uint8_t(Theirs[SIG]), 0xA5);
}

TEST_F(Patcher, OpenedFromTheKestoMenuWithAnEmptyImage) {
    State->Mem.WriteByte(500, 1);
    QTimer::singleShot(0, W, [this] {
        EXPECT_EQ(W->LAppLen->text(), "0");
        EXPECT_EQ(W->LAppFile->text(), "");
        W->BtnBeenden->click();
    });
    W->hide();
    Main().findChild<QAction*>("MiAddBootloaderData")->trigger();
    EXPECT_FALSE(W->isVisible());
    EXPECT_EQ(State->Mem.MemStopAdr, 0);
}

} // namespace
} // namespace vortan
