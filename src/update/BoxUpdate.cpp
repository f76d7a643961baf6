#include "update/BoxUpdate.h"

namespace vortan {

BoxUpdateResult RunBoxUpdate(ComRt& Com, Progrout& Prog, MemImage& Mem, Settings& S, BoxUpdateView& V) {
    BoxUpdateResult R;
    Com.OpenCom(S.AktPort, S.Baud);
    if (Prog.TestProgrammerReady()) Prog.InitProgMode();
    Prog.BootloaderStarten();
    Vortan2Update Upd(Com, Mem, S.Language, V.Steps());
    R.BootloaderOnline = Upd.BL_Online();
    if (R.BootloaderOnline) {
        if (V.LoadFirmware()) {
            V.WriteStarts();
            Com.OpenCom(S.AktPort, S.Baud);
            R.Code = Upd.ProgVortan2();
            V.WriteEnded(R.Code);
        }
        Com.OpenCom(S.AktPort, S.Baud);
        R.End = Upd.FinishUpdate(R.Code);
    }
    Com.CloseCom();
    return R;
}

} // namespace vortan
