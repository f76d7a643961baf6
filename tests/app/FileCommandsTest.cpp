// Format choice, open, add, save and the quick list, with the dialogs answered by script.
#include "session/FileCommands.h"

#include "AppFixture.h"
#include "config/Catalogue.h"
#include "config/PersistFiles.h"
#include "formats/RWFiles.h"

#include <QDir>
#include <filesystem>

namespace vortan {
namespace {

class FileCommandsTest : public AppFixture {
  protected:
    void SetUp() override { Start(); }

    // A hex-dump file holding Value at every address From..To.
    std::string WriteImage(const char* Name, int32_t From, int32_t To, int32_t Value) {
        MemImage Img;
        Img.InitMemRout();
        for (int32_t A = From; A <= To; ++A)
            Img.WriteByte(A, Value);
        const std::string File = Path(Name);
        EXPECT_EQ(SaveFile(Img, File, HexFile, DEUTSCH), "");
        return File;
    }

    void Answer(const std::string& File) { Dlg.Files.push_back(QString::fromStdString(File)); }
    const ScriptedDialogs::Shown& LastShown() { return Dlg.Log.back(); }
};

TEST_F(FileCommandsTest, FormatItemChangesTheTypeRowButNotTheImage) {
    State->Mem.WriteByte(0x10, 1);
    State->Mem.Desc.DataInfo = "kept";
    Main().FileTypItems[MotS1]->trigger();
    EXPECT_EQ(State->Set.FileFormat, MotS1);
    EXPECT_EQ(Main().FileTyp->text(), QString::fromStdString(GetFileTypStr(MotS1, DEUTSCH)));
    EXPECT_EQ(Main().MemSize->text(), "16 Bytes");
    EXPECT_EQ(State->Mem.Desc.DataInfo, "kept");
}

TEST_F(FileCommandsTest, OpenLoadsTheChosenFileFromTheStartFolder) {
    QDir(Dir.path()).mkdir("sub");
    const std::string File = WriteImage("sub/a.hex", 0, 0x3FF, 0x5A);
    State->Set.FileFormat = HexFile;
    const std::string StartFolder = State->Set.AktFilePath;
    Answer(File);
    Main().MI_Datei_Oeffnen->trigger();
    EXPECT_EQ(Dlg.Log[0].What, ScriptedDialogs::Kind::OpenFile);
    EXPECT_EQ(Dlg.Log[0].Text.toStdString(), StartFolder);
    EXPECT_EQ(State->Set.AktFileName, File);
    EXPECT_EQ(State->Set.AktFilePath, Path("sub") + char(std::filesystem::path::preferred_separator));
    EXPECT_EQ(State->Mem.ByteAt(0x3FF), 0x5A);
    EXPECT_EQ(Main().MemSize->text(), "1023 Bytes");
    EXPECT_EQ(Main().StatusMsg->text(), "Keine Signatur --> Nicht programmierbar !!!");
}

TEST_F(FileCommandsTest, OpenRestoresFormatProcessorAndFusesRememberedForTheFile) {
    const std::string File = WriteImage("known.hex", 0x100, 0x1FF, 0x33);
    Settings Known;
    Known.AktFileName = File;
    Known.FileFormat = HexFile;
    Known.ProzTyp = ATMEGA8;
    Known.FuseLow = 0xE1;
    Known.FuseHigh = 0xD9;
    Known.FuseExt = 0xFF;
    ASSERT_TRUE(SetProzFileAss(Known, Folder));

    State->Set.FileFormat = BinFile;
    Answer(File);
    Main().MI_Datei_Oeffnen->trigger();
    EXPECT_EQ(State->Set.FileFormat, HexFile);
    EXPECT_EQ(State->Set.ProzTyp, ATMEGA8);
    EXPECT_EQ(State->Set.FuseLow, 0xE1);
    EXPECT_EQ(State->Mem.ByteAt(0x100), 0x33);
    EXPECT_EQ(Main().FuseSetting->text(), "Ext.: FF  / High: D9  / Low: E1");
}

// A file without a descriptor runs as the processor the user picks, and is opened as that again.
TEST_F(FileCommandsTest, ChosenProcessorIsShownAndRememberedForTheFile) {
    const std::string File = WriteImage("plain.hex", 0, 0xFF, 0x11);
    State->Set.FileFormat = HexFile;
    Answer(File);
    Main().MI_Datei_Oeffnen->trigger();
    ASSERT_EQ(State->Set.ProzTyp, AT90S8515);
    EXPECT_TRUE(Main().MI_Prozessor->menuAction()->isEnabled());

    QAction* Mega32 = Main().findChild<QAction*>(QStringLiteral("MI_Proz%1").arg(ATMEGA32));
    ASSERT_NE(Mega32, nullptr);
    Mega32->trigger();
    EXPECT_EQ(State->Set.ProzTyp, ATMEGA32);
    EXPECT_EQ(State->PartFrom, PartSource::Record);
    EXPECT_EQ(Main().ProzessorTyp->text(), QString::fromStdString(GetProzName(ATMEGA32)));
    EXPECT_EQ(Main().ProzessorSize->text(), QString::number(GetProzSizeInByte(ATMEGA32)) + " Bytes");
    for (QAction* Item : Main().ProzItems)
        EXPECT_EQ(Item->isChecked(), Item == Mega32) << Item->objectName().toStdString();

    State->Set.ProzTyp = AT90S8515;
    Answer(File);
    Main().MI_Datei_Oeffnen->trigger();
    EXPECT_EQ(State->Set.ProzTyp, ATMEGA32);
    EXPECT_EQ(Main().ProzessorTyp->text(), QString::fromStdString(GetProzName(ATMEGA32)));
}

TEST_F(FileCommandsTest, ProcessorChoiceLeavesTheDescriptorsPartAndSaysWhenNotRemembered) {
    // The descriptor's processor is the file's own: the menu is off, and the core refuses too.
    State->Mem.Desc.ProzNummer = ATMEGA8;
    Main().RefreshInfo();
    EXPECT_FALSE(Main().MI_Prozessor->menuAction()->isEnabled());
    EXPECT_NE(ChooseProcessor(*State, ATMEGA32), "");
    EXPECT_EQ(State->Set.ProzTyp, ATMEGA8);

    // A path too long for a record: the choice holds for now, and the user is told.
    State->Mem.Desc.ProzNummer = 0;
    State->Set.AktFileName = Path((std::string(160, 'x') + ".hex").c_str());
    Main().findChild<QAction*>(QStringLiteral("MI_Proz%1").arg(ATMEGA16))->trigger();
    EXPECT_EQ(State->Set.ProzTyp, ATMEGA16);
    EXPECT_EQ(LastShown().Icon, MsgIcon::Warning);
    EXPECT_EQ(LastShown().Text,
              "Der Prozessor gilt, PrFileAssW.TXT konnte ihn für diese Datei aber nicht merken");
    EXPECT_EQ(ChooseProcessor(*State, 7777), "Unbekannter Prozessor");
    EXPECT_EQ(State->Set.ProzTyp, ATMEGA16);
}

TEST_F(FileCommandsTest, LoadErrorsGoToAMessageBoxAndTheStatusRow) {
    State->Set.FileFormat = HexFile;
    const std::string Missing = Path("missing.hex");
    MemImage Probe;
    const QString Expected = QString::fromStdString(LoadFile(Probe, Missing, HexFile, DEUTSCH));
    ASSERT_FALSE(Expected.isEmpty());
    for (QAction* Command : {Main().MI_Datei_Oeffnen, Main().MI_DateiHinzuFuegen}) {
        SCOPED_TRACE(Command->objectName().toStdString());
        Answer(Missing);
        Command->trigger();
        EXPECT_EQ(LastShown().What, ScriptedDialogs::Kind::Message);
        EXPECT_EQ(LastShown().Icon, MsgIcon::Error);
        EXPECT_EQ(LastShown().Text, Expected);
        EXPECT_EQ(Main().StatusMsg->text(), Expected);
    }
}

TEST_F(FileCommandsTest, CancelledDialogsOnlyClearTheStatus) {
    State->Set.AktFileName = "before.hex";
    for (QAction* Command : {Main().MI_Datei_Oeffnen, Main().MI_DateiHinzuFuegen, Main().MiDateiSpeichern}) {
        SCOPED_TRACE(Command->objectName().toStdString());
        Main().StatusMsg->setText("alt");
        Command->trigger();
        EXPECT_EQ(Main().StatusMsg->text(), "");
        EXPECT_EQ(State->Set.AktFileName, "before.hex");
        EXPECT_NE(LastShown().What, ScriptedDialogs::Kind::Message);
    }
}

TEST_F(FileCommandsTest, AddLaysTheSecondFileOverTheImage) {
    State->Set.FileFormat = HexFile;
    const std::string First = WriteImage("low.hex", 0, 0x7FF, 0x11);
    const std::string Second = WriteImage("high.hex", 0x1000, 0x10FF, 0x22);
    Answer(First);
    Main().MI_Datei_Oeffnen->trigger();
    Answer(Second);
    Main().MI_DateiHinzuFuegen->trigger();
    EXPECT_EQ(State->Mem.MemStartAdr, 0);
    EXPECT_EQ(State->Mem.MemStopAdr, 0x10FF);
    EXPECT_EQ(State->Mem.ByteAt(0x7FF), 0x11);
    EXPECT_EQ(State->Mem.ByteAt(0x800), 0xFF);
    EXPECT_EQ(State->Mem.ByteAt(0xFFF), 0xFF);
    EXPECT_EQ(State->Mem.ByteAt(0x1000), 0x22);
    EXPECT_TRUE(State->Mem.ClrMemFlg);
    EXPECT_EQ(State->Set.AktFileName, First);
}

TEST_F(FileCommandsTest, SaveMakesTheNewNameCurrentButKeepsTheStartFolder) {
    State->Set.FileFormat = HexFile;
    State->Set.AktFilePath = Path("start") + "/";
    for (int32_t A = 0x20; A < 0x40; ++A)
        State->Mem.WriteByte(A, A);
    const std::string Target = Path("saved.hex");
    Dlg.Files.push_back(QString::fromStdString(Target));
    Main().MiDateiSpeichern->trigger();
    EXPECT_EQ(State->Set.AktFileName, Target);
    EXPECT_EQ(State->Set.AktFilePath, Path("start") + "/");
    EXPECT_EQ(Main().FileName->text().right(9), "saved.hex");
    MemImage Back;
    ASSERT_EQ(LoadFile(Back, Target, HexFile, DEUTSCH), "");
    EXPECT_EQ(Back.ByteAt(0x3F), 0x3F);

    Dlg.Files.push_back(QString::fromStdString(Path("no/such/folder/x.hex")));
    Main().MiDateiSpeichern->trigger();
    EXPECT_EQ(LastShown().What, ScriptedDialogs::Kind::Message);
    EXPECT_EQ(LastShown().Icon, MsgIcon::Error);
    EXPECT_EQ(State->Set.AktFileName, Target) << "a failed save keeps the current file";
}

TEST_F(FileCommandsTest, PathsLongerThan255CharactersAreRefusedNotCut) {
    State->Set.AktFileName = "before.hex";
    const std::string Long = Path("") + std::string(256, 'x');
    for (QAction* Command : {Main().MI_Datei_Oeffnen, Main().MiDateiSpeichern}) {
        SCOPED_TRACE(Command->objectName().toStdString());
        Answer(Long);
        Command->trigger();
        EXPECT_EQ(LastShown().Icon, MsgIcon::Error);
        EXPECT_EQ(LastShown().Text, "Dateiname zu lang (max. 255 Zeichen)");
        EXPECT_EQ(State->Set.AktFileName, "before.hex");
    }
}

TEST_F(FileCommandsTest, QuickListShowsItsEntriesAndLoadsOneWithItsSettings) {
    const std::string File = WriteImage("quick.hex", 0, 0x1F, 0x44);
    Settings& S = State->Set;
    S.FileNameAry[0] = "other.hex";
    S.FileNameAry[1] = File;
    S.FileFormatAry[1] = HexFile;
    S.ProzTypAry[1] = ATMEGA16;
    S.FuseAry[1] = 0xFFD9E1;
    Main().RefreshInfo();
    EXPECT_TRUE(Main().FileNameItems[0]->isVisible());
    EXPECT_EQ(Main().FileNameItems[1]->text().toStdString(), File);
    EXPECT_FALSE(Main().FileNameItems[2]->isVisible());

    Main().FileNameItems[1]->trigger();
    EXPECT_EQ(S.AktFileName, File);
    EXPECT_EQ(S.FileFormat, HexFile);
    EXPECT_EQ(S.ProzTyp, ATMEGA16);
    EXPECT_EQ(S.FuseLow, 0xE1);
    EXPECT_EQ(S.FuseHigh, 0xD9);
    EXPECT_EQ(S.FuseExt, 0xFF);
    EXPECT_EQ(State->Mem.ByteAt(0x1F), 0x44);
    EXPECT_EQ(S.FileNameAry[0], "other.hex");
    EXPECT_TRUE(Dlg.Log.empty());

    Main().FileNameItems[0]->trigger();
    EXPECT_EQ(LastShown().Icon, MsgIcon::Error);
    EXPECT_EQ(Main().StatusMsg->text(), LastShown().Text);
}

TEST_F(FileCommandsTest, ClearingTheQuickListAsksFirstAndStaysGerman) {
    State->Set.Language = ENGLISH;
    State->Set.FileNameAry[0] = "a.hex";
    State->Set.FuseAry[0] = 7;
    Dlg.Answers = {false, true};

    Main().QPListeLoeschen_->trigger();
    EXPECT_EQ(LastShown().What, ScriptedDialogs::Kind::Question);
    EXPECT_EQ(LastShown().Text, "Sind Sie sicher !!!");
    EXPECT_EQ(State->Set.FileNameAry[0], "a.hex");
    EXPECT_TRUE(Main().FileNameItems[0]->isVisible());

    Main().QPListeLoeschen_->trigger();
    for (int I = 0; I < QUICK_LIST_LEN; ++I) {
        EXPECT_EQ(State->Set.FileNameAry[I], "");
        EXPECT_EQ(State->Set.FileFormatAry[I], 2);
        EXPECT_EQ(State->Set.ProzTypAry[I], 1);
        EXPECT_EQ(State->Set.FuseAry[I], 0);
        EXPECT_FALSE(Main().FileNameItems[I]->isVisible());
    }
}

} // namespace
} // namespace vortan
