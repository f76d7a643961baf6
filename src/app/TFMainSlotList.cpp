// The slot list of the box in the captions of the transfer items.
#include "app/TFMain.h"
#include "storage/SlotList.h"

#include <QAction>
#include <QLabel>

namespace vortan {

void TFMain::Mi_LoadFileListClick() {
    StatusMsg->clear();
    State.Com.OpenCom(State.Set.AktPort, State.Set.Baud);
    if (!State.Prog.TestProgrammerReady()) {
        Dlg.Message(this, MsgIcon::Error, LKorr("Keine Verbindung zum Programmer --> COM-Port pruefen"));
    } else if (!LoadSlotCaptions(State.Prog, State.Set)) {
        Dlg.Message(this, MsgIcon::Error, QStringLiteral("Fehler in Routine : ReadFileListFromVortan"));
    } else {
        // Slot names are the box's 8-bit characters.
        for (int I = 0; I < SLOT_COUNT; ++I)
            AVRDatenfrTasteItems[I]->setText(QString::fromLatin1(State.Set.FlNmRecAry[I].FN));
    }
    State.Com.CloseCom();
}

} // namespace vortan
