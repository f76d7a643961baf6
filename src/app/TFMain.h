#pragma once
// The main window: the menu tree from which every function starts, the information panel,
// and the start-up, activation and shut-down sequences. It is the features' Shell; they hang
// their items into the tree through it. Menus and labels are public so that tests find them;
// every one carries its name as objectName.

#include "ui/Shell.h"

#include <QMainWindow>
#include <array>
#include <string>
#include <vector>

class QAction;
class QFrame;
class QLabel;
class QMenu;

namespace vortan {

inline constexpr int FILE_FORMAT_COUNT = 9;

class TFMain : public QMainWindow, public Shell {
    Q_OBJECT

  public:
    // Runs FormCreate: settings, image, last file, captions.
    TFMain(AppState& State, Dialogs& Dlg);

    void FormActivate();
    void ShSigInfo();

    // Shell
    AppState& State() override { return AppSt; }
    Dialogs& Dlg() override { return Dlgs; }
    QWidget* Window() override { return this; }
    void SetStatus(const QString& Text) override;
    QString Status() const override;
    void RefreshInfo() override;
    void SetLanguage(int32_t Lang) override;
    QString LKorr(const std::string& S) const override;
    void ReloadSlotList(LinkSession& Link) override;
    QAction* AddMenuItem(const MenuItemDesc& Item, std::function<void()> Handler) override;
    void OnMenuItem(const QString& Name, std::function<void()> Handler) override;
    bool Busy() const override { return IsBusy; }
    void SetBusy(bool On) override { IsBusy = On; }

    QMenu* Datei1 = nullptr;
    QMenu* DateiTyp1 = nullptr;
    std::array<QAction*, FILE_FORMAT_COUNT> FileTypItems{}; // index = format number
    // The processor for a file whose descriptor names none; each item's data is its code.
    QMenu* MI_Prozessor = nullptr;
    std::vector<QAction*> ProzItems;
    QAction* MI_Datei_Oeffnen = nullptr;
    QMenu* MSelPort = nullptr;
    std::array<QAction*, PORT_ITEM_COUNT> SerItems{}; // SER1 .. SER10
    QAction* Beenden1 = nullptr;
    QMenu* MI_QuickProg = nullptr;
    std::array<QAction*, QUICK_LIST_LEN> FileNameItems{}; // FileName1 .. FileName20
    QAction* QPListeLoeschen_ = nullptr;
    QMenu* MI_ProgRead = nullptr;
    QMenu* MI_DataInFlash = nullptr;
    std::array<QAction*, SLOT_COUNT> AVRDatenfrTasteItems{}; // slot 1 .. 16
    QAction* Mi_LoadFileList = nullptr;
    QAction* MI_DelProgFlash = nullptr;
    QMenu* MenuItem2 = nullptr;
    QMenu* Hilfe1 = nullptr;
    QAction* Kabelbelegung1 = nullptr;
    QAction* MHlpSig = nullptr;
    QAction* MI_CopyRightTrenner = nullptr;
    QAction* MI_Copyright = nullptr;
    QAction* DeutschEnglish1 = nullptr;
    QMenu* MI_SonderFkt = nullptr;
    QAction* MemoryDumpanzeigen1 = nullptr;
    QAction* MI_DateiHinzuFuegen = nullptr;
    QAction* MiDateiSpeichern = nullptr;
    QMenu* MI_Kesto = nullptr;

    QFrame* Bevel1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* FileName = nullptr;
    QLabel* FileTyp = nullptr;
    QLabel* ProzessorTyp = nullptr;
    QLabel* ProzessorSize = nullptr;
    QLabel* FuseSetting = nullptr;
    QLabel* MemSize = nullptr;
    QLabel* LSDataInfo = nullptr;
    QLabel* LPortInfo = nullptr;
    QLabel* LSProgTyp = nullptr;
    QLabel* StatusMsg = nullptr;
    QLabel* LSVersion = nullptr;

  protected:
    bool event(QEvent* E) override;
    void closeEvent(QCloseEvent* E) override;

  private:
    void BuildMenus();
    // Connects Handler to Item; it runs only while the application is not busy.
    void Guarded(QAction* Item, std::function<void()> Handler);
    void BuildPanel();
    void ConnectHandlers();
    void FormCreate();
    void FormCloseQuery();
    void ShowServiceItems(bool Visible);
    void ShowProgrammer();

    void FileFormatClick(int32_t Format);
    void ProzessorClick(int32_t Code);
    void MI_Datei_OeffnenClick();
    void MI_DateiHinzuFuegenClick();
    void MiDateiSpeichernClick();
    void FileNameClick(int N);
    void QPListeLoeschen_Click();
    void DeutschEnglish1Click();
    void Beenden1Click();
    // Shows a load error in a message box and the status row; false when there was none.
    bool ShowLoadError(const std::string& Error);

    AppState& AppSt;
    Dialogs& Dlgs;
    bool Activating = false;
    bool IsBusy = false;
    // Items the features added, for their captions and the service switch.
    std::vector<MenuItemDesc> Added;
};

} // namespace vortan
