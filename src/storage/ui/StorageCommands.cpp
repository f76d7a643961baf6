#include "storage/ui/StorageCommands.h"

#include "storage/SlotTransfer.h"
#include "storage/ui/TFFlashSave.h"
#include "ui/BoxCommand.h"
#include "ui/Shell.h"

#include <QAction>
#include <QString>

namespace vortan {
namespace {

// The transfer's view: the progress window and the main window.
class TransferView final : public SlotTransferView {
  public:
    TransferView(Shell& Sh, TFFlashSave& Win) : Sh(Sh), Win(Win) {}

    Progress& Window() override { return Win.Steps; }
    void ShowWindow(const std::string& Title, const std::string& Step) override { Win.Start(Title, Step); }
    void HideWindow() override { Win.Finish(); }
    void WindowLanguage() override { Win.SetLanguage(Sh.State().Set.Language); }
    void ErrorBox(const std::string& Text) override {
        Sh.Dlg().Message(Sh.Window(), MsgIcon::Error, QString::fromStdString(Text));
    }
    void PlainBox(const std::string& Text) override {
        Sh.Dlg().Message(Sh.Window(), MsgIcon::None, QString::fromStdString(Text));
    }
    void MainStatus(const std::string& Text) override { Sh.SetStatus(QString::fromStdString(Text)); }
    void RefreshInfo() override { Sh.RefreshInfo(); }
    void ReloadSlotList(LinkSession& Link) override { Sh.ReloadSlotList(Link); }

  private:
    Shell& Sh;
    TFFlashSave& Win;
};

void SlotItemClick(Shell& Sh, TFFlashSave& Win, int32_t FlNr) {
    AppState& A = Sh.State();
    const SlotJob J{A.Mem, A.Set, A.Folder};
    TransferView V(Sh, Win);
    // Checked against the last handshake before the port is touched.
    if (!SlotFits(J, V)) return;
    RunBoxCommand(Sh, [&](LinkSession& Link) { DatenInFlashSenden(Link, J, FlNr, V); });
}

void MI_DelProgFlashClick(Shell& Sh, TFFlashSave& Win) {
    RunBoxCommand(Sh, [&](LinkSession& Link) {
        if (Sh.Dlg().Question(Sh.Window(), Sh.LKorr("Sind Sie sicher ?"))) Win.EraseDataInFlash(Link);
    });
}

} // namespace

void InstallStorageCommands(Shell& Sh, TFFlashSave& Win) {
    for (int32_t N = 1; N <= SLOT_COUNT; ++N)
        Sh.OnMenuItem(QStringLiteral("AVRDatenfrTaste%1bertragen").arg(N),
                      [&Sh, &Win, N] { SlotItemClick(Sh, Win, N); });
    Sh.OnMenuItem(QStringLiteral("Mi_LoadFileList"), [&Sh] {
        RunBoxCommand(Sh, [&Sh](LinkSession& Link) { Sh.ReloadSlotList(Link); },
                      {LinkSession::Identify::No, {}});
    });
    Sh.OnMenuItem(QStringLiteral("MI_DelProgFlash"), [&Sh, &Win] { MI_DelProgFlashClick(Sh, Win); });
}

} // namespace vortan
