// File commands of the main window: format and processor choice, open, add, save and the quick list.
#include "app/TFMain.h"
#include "session/FileCommands.h"

#include <QLabel>

namespace vortan {
namespace {

// Every file in the folder, with or without an extension.
const QString ALL_FILES = QStringLiteral("All Files (*)");

} // namespace

void TFMain::FileFormatClick(int32_t Format) {
    StatusMsg->clear();
    AppSt.Set.FileFormat = Format;
    RefreshInfo();
}

void TFMain::ProzessorClick(int32_t Code) {
    StatusMsg->clear();
    if (const std::string Note = ChooseProcessor(AppSt, Code); !Note.empty())
        Dlgs.Message(this, MsgIcon::Warning, QString::fromStdString(Note));
    RefreshInfo();
}

bool TFMain::ShowLoadError(const std::string& Error) {
    if (Error.empty()) return false;
    const QString Text = QString::fromStdString(Error);
    Dlgs.Message(this, MsgIcon::Error, Text);
    StatusMsg->setText(Text);
    return true;
}

void TFMain::MI_Datei_OeffnenClick() {
    StatusMsg->clear();
    if (auto Path = Dlgs.OpenFileName(this, QString::fromStdString(AppSt.Set.AktFilePath), ALL_FILES)) {
        const OpenedFile Opened = OpenObjectFile(AppSt, Path->toStdString());
        if (!Opened.Note.empty()) Dlgs.Message(this, MsgIcon::Warning, QString::fromStdString(Opened.Note));
        if (!ShowLoadError(Opened.Error)) ShSigInfo();
    }
    RefreshInfo();
}

void TFMain::MI_DateiHinzuFuegenClick() {
    StatusMsg->clear();
    if (auto Path = Dlgs.OpenFileName(this, QString::fromStdString(AppSt.Set.AktFilePath), ALL_FILES))
        ShowLoadError(AddObjectFile(AppSt, Path->toStdString()));
    RefreshInfo();
}

void TFMain::MiDateiSpeichernClick() {
    StatusMsg->clear();
    if (auto Path = Dlgs.SaveFileName(this, QString::fromStdString(AppSt.Set.AktFilePath), ALL_FILES)) {
        const std::string Error = SaveObjectFile(AppSt, Path->toStdString());
        if (!Error.empty()) Dlgs.Message(this, MsgIcon::Error, QString::fromStdString(Error));
    }
    RefreshInfo();
}

// Unlike a plain reload, the quick list tells why a file did not load and what it holds.
void TFMain::FileNameClick(int N) {
    StatusMsg->clear();
    if (!ShowLoadError(LoadQuickFile(AppSt, N))) ShSigInfo();
    RefreshInfo();
}

void TFMain::QPListeLoeschen_Click() {
    if (Dlgs.Question(this, LKorr("Sind Sie sicher !!!"))) ClearQuickList(AppSt.Set);
    RefreshInfo();
}

} // namespace vortan
