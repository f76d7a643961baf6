// The slot list of the box in the captions of the transfer items.
#include "app/TFMain.h"
#include "storage/SlotList.h"
#include "ui/BoxCommand.h"
#include "ui/WindowKit.h"

#include <QAction>
#include <QLabel>

namespace vortan {

void TFMain::ReloadSlotList(LinkSession& Link) {
    StatusMsg->clear();
    switch (ReadSlotList(Link, AppSt.Set)) {
    case SlotListRead::NoBox:
        ShowNoConnection(*this);
        break;
    case SlotListRead::Broken:
        Dlgs.Message(this, MsgIcon::Error, QStringLiteral("Fehler in Routine : ReadFileListFromVortan"));
        break;
    case SlotListRead::Read:
        for (int I = 0; I < SLOT_COUNT; ++I)
            AVRDatenfrTasteItems[I]->setText(MenuItemText(AppSt.Set.FlNmRecAry[I].FN));
        break;
    }
}

} // namespace vortan
