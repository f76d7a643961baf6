// Values of the information panel and the menu states that RefreshInfo derives.
#include "AppFixture.h"
#include "config/Catalogue.h"

namespace vortan {
namespace {

// Checks what the main window shows for a given program state. The PanelTest cases write settings,
// descriptor or image bytes into State, call RefreshInfo and read the labels and menu actions
// back, since a changed State shows only after that call. RefreshInfo also works the other way,
// copying a descriptor's processor and fuses into the settings. Table cases share one window, so a
// later row also proves that what an earlier row set is taken back. The tests on the plain
// AppFixture start the program themselves, one of them with a different simulated box per case.
class PanelTest : public AppFixture {
  protected:
    void SetUp() override { Start(); }
};

// Thirty characters still fit and show whole. From 31 on, the text is the first 10 characters,
// three dots and the last 31, so a name of exactly 31 appears in full behind its own start: 10 + 3
// + 31 = 44.
TEST_F(PanelTest, LongFileNamesKeepTheirStartAndTheirLast31Characters) {
    const std::string Name30 = "C:/firmware/abcdefghijk/x.hex1";
    const std::string Name31 = "/home/user/firmware/release.hex";
    ASSERT_EQ(Name30.size(), 30u);
    ASSERT_EQ(Name31.size(), 31u);
    State->Set.AktFileName = Name30;
    Main().RefreshInfo();
    EXPECT_EQ(Main().FileName->text().toStdString(), Name30);
    State->Set.AktFileName = Name31;
    Main().RefreshInfo();
    EXPECT_EQ(Main().FileName->text().toStdString(), "/home/user..." + Name31);
    EXPECT_EQ(Main().FileName->text().size(), 44);
}

TEST_F(PanelTest, FusesShowForMegaAndTinyCodesOnly) {
    struct Case {
        int32_t ProzTyp;
        int32_t Ext, High, Low;
        const char* Text;
    };
    // 19/20 and 60/61 pin both ends of the code range that shows fuses. Values are padded to two
    // hex digits but never cut: 0x0A gives 0A, 0x1D9 stays 1D9, and -1 comes out as the 32-bit
    // FFFFFFFF.
    const Case CASES[] = {
        {19, 0xFF, 0xD9, 0xE1, "---"},
        {20, 0xFF, 0xD9, 0xE1, "Ext.: FF  / High: D9  / Low: E1"},
        {60, 0x01, 0x0A, 0x00, "Ext.: 01  / High: 0A  / Low: 00"},
        {34, -1, 0x1D9, 0xE1, "Ext.: FFFFFFFF  / High: 1D9  / Low: E1"},
        {61, 0xFF, 0xD9, 0xE1, "---"},
    };
    for (const Case& C : CASES) {
        SCOPED_TRACE(C.ProzTyp);
        State->Set.ProzTyp = C.ProzTyp;
        State->Set.FuseExt = C.Ext;
        State->Set.FuseHigh = C.High;
        State->Set.FuseLow = C.Low;
        Main().RefreshInfo();
        EXPECT_EQ(Main().FuseSetting->text(), C.Text);
    }
}

TEST_F(PanelTest, DescriptorProcessorOverridesTheSettingsFromCode1Up) {
    State->Set.ProzTyp = AT90S8515;
    // Code 0 means the descriptor names no processor, so its other fields are ignored too, and the
    // chosen AT90S8515 stays.
    State->Mem.Desc.ProzNummer = 0;
    State->Mem.Desc.ProzFuseL = 0x11;
    Main().RefreshInfo();
    EXPECT_EQ(State->Set.ProzTyp, AT90S8515);
    EXPECT_EQ(Main().ProzessorTyp->text(), QString::fromStdString(GetProzName(AT90S8515)));

    // Starts from an empty descriptor, so the low fuse 0x11 from the first half can't carry over.
    State->Mem.Desc = {};
    State->Mem.Desc.ProzNummer = ATMEGA8;
    State->Mem.Desc.ProzFuseL = 0xE1;
    State->Mem.Desc.ProzFuseH = 0xD9;
    State->Mem.Desc.ProzFuseE = 0xFF;
    State->Mem.Desc.DataInfo = "Demo  V1.02";
    Main().RefreshInfo();
    // The override is written into the settings themselves, not just shown, so later users of Set
    // see the file's processor and fuses.
    EXPECT_EQ(State->Set.ProzTyp, ATMEGA8);
    EXPECT_EQ(State->Set.FuseLow, 0xE1);
    EXPECT_EQ(State->Set.FuseHigh, 0xD9);
    EXPECT_EQ(State->Set.FuseExt, 0xFF);
    EXPECT_EQ(Main().ProzessorTyp->text(), QString::fromStdString(GetProzName(ATMEGA8)) + "  (File Info)");
    EXPECT_EQ(Main().ProzessorSize->text(), QString::number(GetProzSizeInByte(ATMEGA8)) + " Bytes");
    EXPECT_EQ(Main().FuseSetting->text(), "Ext.: FF  / High: D9  / Low: E1");
    EXPECT_EQ(Main().LSDataInfo->text(), "Demo  V1.02");
}

TEST_F(PanelTest, ProgrammerTypeRowAndTheThreeBoxMenus) {
    // MenusEnabled holds for all three box menus alike; Alarm stands for the filled background and
    // the white text together.
    struct Case {
        int32_t ProgrTyp, PgVers, FlashCode;
        const char* Text;
        bool MenusEnabled;
        bool Alarm;
    };
    const Case CASES[] = {
        {0, 0, 0, "???", true, false},
        {VORTAN_BL, 30, 38, "???", true, false},
        {VORTAN_ID, 24, 38, " Update Vortan. on Vers.>=25 / Akt.Vers.: 24 ", false, true},
        {VORTAN_ID, 25, 38, "Vortan. / 2 MByte / Vers.: 25", true, false},
        {VORTAN_ID, 31, 40, "Vortan. / 8 MByte / Vers.: 31", true, false},
        {VORTAN_ID, 25, 0, "Vortan. / Vers.: 25", true, false},
    };
    for (const Case& C : CASES) {
        SCOPED_TRACE(C.Text);
        State->Set.ProgrTyp = C.ProgrTyp;
        State->Set.PgVers = C.PgVers;
        State->Set.FlashCode = C.FlashCode;
        Main().RefreshInfo();
        EXPECT_EQ(Main().LSProgTyp->text(), C.Text);
        for (QMenu* M : {Main().MI_QuickProg, Main().MI_ProgRead, Main().MI_DataInFlash})
            EXPECT_EQ(M->menuAction()->isEnabled(), C.MenusEnabled) << M->objectName().toStdString();
        EXPECT_EQ(Main().LSProgTyp->autoFillBackground(), C.Alarm);
        EXPECT_EQ(Main().LSProgTyp->palette().color(QPalette::WindowText) == Qt::white, C.Alarm);
    }
}

TEST_F(PanelTest, ImageLargerThanTheProcessorIsReportedInTheChosenLanguage) {
    State->Set.ProzTyp = AT90S8515;
    // Addresses count from 0, so a byte at the size itself is the first one that no longer fits.
    State->Mem.WriteByte(GetProzSizeInByte(AT90S8515), 0);
    Main().StatusMsg->setText("vorher");
    Main().RefreshInfo();
    EXPECT_EQ(Main().StatusMsg->text(), "Prozessor-Speicher zu klein !!!");
    Main().DeutschEnglish1->trigger();
    Main().RefreshInfo();
    EXPECT_EQ(Main().StatusMsg->text(), "Memory of processor to small !!!");

    // Without clearing, the byte beyond the end would keep the image too large. The byte at size -
    // 1 is the last that fits, and RefreshInfo must then leave the status text alone rather than
    // blank it.
    State->Mem.ClearMem();
    State->Mem.WriteByte(GetProzSizeInByte(AT90S8515) - 1, 0);
    Main().StatusMsg->setText("kept");
    Main().RefreshInfo();
    EXPECT_EQ(Main().StatusMsg->text(), "kept");
}

TEST_F(PanelTest, FileAndImageTextsShowAsTheyStand) {
    // A title that looks like markup and an '&' in a path are text like any other.
    State->Mem.Desc.DataInfo = "<b>Grün</b> & Co";
    State->Set.AktFileName = "/data/<i>R&D</i>.hex";
    State->Set.FileNameAry[0] = "/data/R&D/lamp.hex";
    Main().RefreshInfo();
    // QLabel::text() returns the string as set even when it is drawn as markup, so only the format
    // proves that tags are shown literally.
    for (const QLabel* L : Main().findChildren<QLabel*>())
        EXPECT_EQ(L->textFormat(), Qt::PlainText) << L->objectName().toStdString();
    EXPECT_EQ(Main().LSDataInfo->text(), "<b>Grün</b> & Co");
    EXPECT_EQ(Main().FileName->text(), "/data/<i>R&D</i>.hex");
    // The menu shows the stripped text; a lone '&' would have vanished into a shortcut mark.
    EXPECT_EQ(Main().FileNameItems[0]->iconText(), "/data/R&D/lamp.hex");
}

} // namespace
} // namespace vortan

namespace vortan {
namespace {

TEST_F(AppFixture, ActivationIdentifiesTheBoxAndClosesThePort) {
    struct Case {
        const char* Name;
        bool Present;
        sim::SimOptions Box;
        const char* ProgTyp;
        bool MenusEnabled;
        const char* Status;
    };
    sim::SimOptions Fw24, Fw25, Bootloader;
    Fw24.FirmwareVersion = 24;
    Fw25.FirmwareVersion = 25;
    Fw25.StorageCode = 38;
    Bootloader.StartInBootloader = true;
    const Case CASES[] = {
        {"no box", false, {}, "???", true, ""},
        {"firmware 24", true, Fw24, " Update Vortan. on Vers.>=25 / Akt.Vers.: 24 ", false, "Bereit"},
        {"firmware 25", true, Fw25, "Vortan. / 2 MByte / Vers.: 25", true, "Bereit"},
        {"bootloader", true, Bootloader, "???", true, "Bereit"},
    };
    for (const Case& C : CASES) {
        SCOPED_TRACE(C.Name);
        BoxPresent = C.Present;
        Start(C.Box);
        Main().FormActivate();
        EXPECT_EQ(Main().LSProgTyp->text(), C.ProgTyp);
        // Hidden service menus also report disabled, so the always-shown one tells.
        EXPECT_EQ(Main().MI_DataInFlash->menuAction()->isEnabled(), C.MenusEnabled);
        EXPECT_EQ(Main().StatusMsg->text(), C.Status);
        // Identification must give the link back whether or not a box answered, so the port can
        // still be changed afterwards.
        EXPECT_FALSE(Com->CpOpen);
        EXPECT_EQ(Main().LPortInfo->text(), "COM1      115200 Baud");
        EXPECT_TRUE(Main().MSelPort->menuAction()->isEnabled());
    }
}

TEST_F(AppFixture, PortItemsAreNamedAfterTheirPorts) {
    Start();
    // Items are indexed from 0 but named from 1: SerItems[0] is SER1 and shows COM1.
    for (int P = 0; P < PORT_ITEM_COUNT; ++P) {
        EXPECT_EQ(Main().SerItems[P]->objectName(), QStringLiteral("SER%1").arg(P + 1));
        EXPECT_EQ(Main().SerItems[P]->text(), QStringLiteral("COM%1").arg(P + 1));
    }
}

} // namespace
} // namespace vortan
