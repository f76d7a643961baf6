// Start-up, language, service marker and shut-down of the main window.
#include <QFile>
#include <QTest>
#include <map>

#include "AppFixture.h"
#include "config/Catalogue.h"
#include "formats/RWFiles.h"

namespace vortan {
namespace {

// Every caption the main window shows, by objectName.
std::map<QString, QString> AllCaptions(TFMain& Main) {
    std::map<QString, QString> Out;
    for (QObject* O : Main.findChildren<QObject*>())
        if (!O->objectName().isEmpty() && (qobject_cast<QMenu*>(O) || qobject_cast<QAction*>(O) ||
                                           qobject_cast<QLabel*>(O)))
            Out[O->objectName()] = Caption(Main, O->objectName());
    return Out;
}

TEST_F(AppFixture, FirstStartWritesDefaultSettingsAndShowsGermanPanelOverEmptyImage) {
    Start();
    Main().FormActivate();
    EXPECT_TRUE(QFile::exists(Dir.filePath("DefaultW.dat")));
    EXPECT_EQ(Main().windowTitle(), "VORTAN2  /  VORTAN3");
    EXPECT_EQ(Caption(Main(), "LSVersion"), "Vers.: 6.08");
    EXPECT_EQ(Caption(Main(), "Datei1"), "Datei");
    EXPECT_EQ(Caption(Main(), "Label2"), "Dateiname");
    EXPECT_EQ(Caption(Main(), "DeutschEnglish1"), "<Deutsch>/English");
    EXPECT_EQ(Main().FileName->text(), "");
    EXPECT_EQ(Main().FileTyp->text(), "Intel Standard Format");
    EXPECT_EQ(Main().ProzessorTyp->text(), QString::fromStdString(GetProzName(AT90S8515)));
    EXPECT_EQ(Main().MemSize->text(), "0 Bytes");
    EXPECT_EQ(Main().FuseSetting->text(), "---");
    EXPECT_EQ(Main().LSProgTyp->text(), "???");
    EXPECT_TRUE(Dlg.Log.empty());
    EXPECT_EQ(State->Set.Baud, 115200);
}

TEST_F(AppFixture, StoredEnglishShowsEnglishCaptionsFromTheStart) {
    StoreSettings([](Settings& S) { S.Language = ENGLISH; });
    Start();
    EXPECT_EQ(Caption(Main(), "Datei1"), "File");
    EXPECT_EQ(Caption(Main(), "DateiTyp1"), "Type of file");
    EXPECT_EQ(Caption(Main(), "Label12"), "Status - info");
    EXPECT_EQ(Caption(Main(), "DeutschEnglish1"), "German/<English>");
    EXPECT_EQ(Main().LKorr("Bereit"), "Ready");
    EXPECT_EQ(Main().LKorr("bereit"), "bereit");
    EXPECT_EQ(Main().LKorr("Sgnatur OK"), "Sgnatur OK");
}

TEST_F(AppFixture, UnknownStoredLanguageKeepsDesignCaptionsUntilTheFirstSwitchToGerman) {
    StoreSettings([](Settings& S) { S.Language = 7; });
    Start();
    EXPECT_EQ(Caption(Main(), "MI_Datei_Oeffnen"), "Datei öffnen");
    EXPECT_EQ(Caption(Main(), "DeutschEnglish1"), "Deutsch/English");
    EXPECT_EQ(Main().LKorr("Bereit"), "Bereit");
    Main().DeutschEnglish1->trigger();
    EXPECT_EQ(State->Set.Language, DEUTSCH);
    EXPECT_EQ(Caption(Main(), "MI_Datei_Oeffnen"), "Datei oeffnen");
    EXPECT_EQ(Caption(Main(), "DeutschEnglish1"), "<Deutsch>/English");
}

TEST_F(AppFixture, SwitchingTwiceRestoresEveryCaptionAndPanelValuesWaitForRefresh) {
    Start();
    Main().RefreshInfo();
    const auto German = AllCaptions(Main());
    Main().StatusMsg->setText("alt");

    Main().DeutschEnglish1->trigger();
    EXPECT_EQ(State->Set.Language, ENGLISH);
    EXPECT_EQ(Caption(Main(), "DateiTyp1"), "Type of file");
    EXPECT_EQ(Main().StatusMsg->text(), "");
    EXPECT_EQ(Main().FileTyp->text(), "Intel Standard Format");
    Main().RefreshInfo();
    EXPECT_EQ(Main().FileTyp->text(), "Intel standard format");

    Main().DeutschEnglish1->trigger();
    Main().RefreshInfo();
    EXPECT_EQ(AllCaptions(Main()), German);
}

// The fader console brings its own item; the others are part of the tree from the start.
const char* const SERVICE_ITEMS[] = {
    "MI_CopyRightTrenner", "MI_Copyright", "MI_SonderFkt", "MI_Kesto", "MI_ProgRead",
    "MI_QuickProg", "MI_Hexfile", "MI_Intelextendedfile", "MI_Tektronixhexfile", "MI_Tektronixexthexfile",
    "MI_MotorolaS1file", "MI_MotorolaS2file", "MI_MotorolaS3file", "MHlpSig",
};

TEST_F(AppFixture, ServiceItemsFollowTheMarkerFileAtEachActivation) {
    Start();
    for (bool Marker : {false, true, false}) {
        SCOPED_TRACE(Marker ? "with kq.txt" : "without kq.txt");
        QFile F(Dir.filePath("kq.txt"));
        if (Marker) ASSERT_TRUE(F.open(QIODevice::WriteOnly));
        else F.remove();
        Main().FormActivate();
        for (const char* Name : SERVICE_ITEMS) EXPECT_EQ(Shown(Main(), Name), Marker) << Name;
        for (const char* Name : {"MI_Binaer", "MI_IntelHexstandard", "Datei1", "MI_DataInFlash", "Hilfe1",
                                 "Kabelbelegung1", "DeutschEnglish1", "MSelPort", "MenuItem2"})
            EXPECT_TRUE(Shown(Main(), Name)) << Name;
    }
}

TEST_F(AppFixture, WindowActivationRunsTheActivationSequence) {
    Start();
    QFile F(Dir.filePath("kq.txt"));
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    Main().show();
    Main().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Main()));
    EXPECT_TRUE(Shown(Main(), "MI_SonderFkt"));
    EXPECT_EQ(Main().MemSize->text(), "0 Bytes");
}

TEST_F(AppFixture, LastFileIsReloadedAtStartOrItsErrorShown) {
    const std::string Missing = Path("missing.bin");
    StoreSettings([&](Settings& S) {
        S.AktFileName = Missing;
        S.FileFormat = BinFile;
    });
    Start();
    ASSERT_EQ(Dlg.Log.size(), 1u);
    EXPECT_EQ(Dlg.Log[0].What, ScriptedDialogs::Kind::Message);
    EXPECT_EQ(Dlg.Log[0].Icon, MsgIcon::Error);
    EXPECT_FALSE(Dlg.Log[0].Text.isEmpty());

    QFile Bin(QString::fromStdString(Missing));
    ASSERT_TRUE(Bin.open(QIODevice::WriteOnly));
    Bin.write(QByteArray(100, '\x12'));
    Bin.close();
    Win.reset();
    Dlg.Log.clear();
    Start();
    EXPECT_TRUE(Dlg.Log.empty());
    EXPECT_EQ(State->Mem.MemStopAdr, 99);
    EXPECT_EQ(Main().StatusMsg->text(), "Keine Signatur --> Nicht programmierbar !!!");
}

TEST_F(AppFixture, ClosingTheWindowWritesTheSettings) {
    Start();
    Main().DeutschEnglish1->trigger();
    Main().FileTypItems[MotS1]->trigger();
    Main().close();
    Settings Saved;
    LoadDefaultData(Saved, Folder);
    EXPECT_EQ(Saved.Language, ENGLISH);
    EXPECT_EQ(Saved.FileFormat, MotS1);
    EXPECT_TRUE(Dlg.Log.empty());
}

} // namespace
} // namespace vortan
