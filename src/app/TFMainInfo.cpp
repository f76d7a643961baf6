// The information panel: every value recomputed from the image, the settings and the programmer.
#include "app/TFMain.h"
#include "config/Catalogue.h"
#include "formats/RWFiles.h"
#include "port/ComRt.h"
#include "programming/AvrJob.h"
#include "ui/Captions.h"
#include "ui/WindowKit.h"

#include <QAction>
#include <QLabel>
#include <QMenu>

namespace vortan {
namespace {

// Pads to at least two digits, so 10 gives "0A". The cast makes a negative number print as its
// 32-bit pattern, -1 as "FFFFFFFF", instead of with a minus sign.
QString Hex2(int32_t V) {
    return QStringLiteral("%1").arg(static_cast<uint32_t>(V), 2, 16, QLatin1Char('0')).toUpper();
}

// Fuse bytes are shown only for processor codes 20 to 60, both ends included; other codes get
// dashes, whatever the fuse settings hold.
QString FuseText(const Settings& S) {
    if (S.ProzTyp < 20 || S.ProzTyp > 60) return QStringLiteral("---");
    return QStringLiteral("Ext.: ") + Hex2(S.FuseExt) + QStringLiteral("  / High: ") + Hex2(S.FuseHigh) +
           QStringLiteral("  / Low: ") + Hex2(S.FuseLow);
}

// Leaving the alarm state assigns an empty palette, so the label inherits its parent's colours
// again.
void SetColours(QLabel* L, bool Alarm) {
    if (!Alarm) {
        L->setAutoFillBackground(false);
        L->setPalette(QPalette());
        return;
    }
    QPalette P = L->palette();
    P.setColor(QPalette::WindowText, Qt::white);
    P.setColor(QPalette::Window, Qt::red);
    L->setPalette(P);
    L->setAutoFillBackground(true);
}

} // namespace

// Runs at the end of the file commands. It writes StatusMsg only when the image is too large, so
// callers clear the old text first, and a load error stays readable unless that warning replaces
// it.
void TFMain::RefreshInfo() {
    Settings& S = AppSt.Set;
    const DescriptorValues& D = AppSt.Mem.Desc;

    FileName->setText(ShortFileName(QString::fromStdString(S.AktFileName)));
    FileTyp->setText(QString::fromStdString(GetFileTypStr(S.FileFormat, S.Language)));
    // Settled first, since the name, check mark, size, fuse text and overflow test below all read
    // S.ProzTyp.
    if (TakeDescriptorTarget(S, D)) {
        ProzessorTyp->setText(QString::fromStdString(GetProzName(S.ProzTyp)) +
                              QStringLiteral("  (File Info)"));
    } else {
        ProzessorTyp->setText(QString::fromStdString(GetProzName(S.ProzTyp)));
    }
    // The file's own processor is not the user's to choose.
    MI_Prozessor->menuAction()->setEnabled(D.ProzNummer <= 0);
    for (QAction* Item : ProzItems)
        Item->setChecked(Item->data().toInt() == S.ProzTyp);
    ProzessorSize->setText(QString::number(GetProzSizeInByte(S.ProzTyp)) + QStringLiteral(" Bytes"));
    MemSize->setText(QString::number(AppSt.Mem.MemStopAdr) + QStringLiteral(" Bytes"));
    FuseSetting->setText(FuseText(S));
    LSDataInfo->setText(QString::fromStdString(D.DataInfo));
    MSelPort->menuAction()->setEnabled(!AppSt.Com.D2XXAkt);
    LPortInfo->setText(AppSt.Com.D2XXAkt ? QStringLiteral("USB <--> VORTAN")
                                         : QString::fromStdString(GetPortName(S.AktPort)) +
                                               QStringLiteral("      %1 Baud").arg(S.Baud));
    ShowProgrammer();
    // MemStopAdr is the highest address held, so an image ending at the flash size already overflows.
    const bool Filled = AppSt.Mem.MemStartAdr != NO_START_ADR;
    // An empty buffer is excluded by its start address, whatever MemStopAdr holds. With 8192 bytes
    // of flash, 8191 passes and 8192 warns.
    if (Filled && AppSt.Mem.MemStopAdr >= GetProzSizeInByte(S.ProzTyp))
        StatusMsg->setText(LKorr("Prozessor-Speicher zu klein !!!"));
    // Unused entries are hidden, not removed, so item N keeps belonging to FileNameAry[N].
    for (int N = 0; N < QUICK_LIST_LEN; ++N) {
        const std::string& Entry = S.FileNameAry[static_cast<std::size_t>(N)];
        FileNameItems[N]->setText(MenuItemText(Entry));
        FileNameItems[N]->setVisible(!Entry.empty());
    }
}

void TFMain::ShowProgrammer() {
    const Settings& S = AppSt.Set;
    bool Enabled = true;
    if (S.ProgrTyp != VORTAN_ID) {
        LSProgTyp->setText(QStringLiteral("???"));
        // The label may still be red from an earlier refresh, so the normal cases reset it too.
        SetColours(LSProgTyp, false);
    } else if (S.PgVers < 25) {
        LSProgTyp->setText(QStringLiteral(" Update Vortan. on Vers.>=25 / Akt.Vers.: %1 ").arg(S.PgVers));
        SetColours(LSProgTyp, true);
        Enabled = false;
    } else {
        // Codes other than 38 and 40 add no size. Code 40 with version 25 reads "Vortan. / 8 MByte
        // / Vers.: 25".
        const char* Size = S.FlashCode == 38 ? " / 2 MByte" : S.FlashCode == 40 ? " / 8 MByte" : "";
        LSProgTyp->setText(QStringLiteral("Vortan.") + QLatin1String(Size) +
                           QStringLiteral(" / Vers.: %1").arg(S.PgVers));
        SetColours(LSProgTyp, false);
    }
    MI_QuickProg->menuAction()->setEnabled(Enabled);
    MI_ProgRead->menuAction()->setEnabled(Enabled);
    MI_DataInFlash->menuAction()->setEnabled(Enabled);
}

} // namespace vortan
