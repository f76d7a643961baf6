#include "update/BoxUpdate.h"

namespace vortan {

BoxUpdateResult RunBoxUpdate(LinkSession& Link, MemImage& Mem, Settings& S, BoxUpdateView& V) {
    BoxUpdateResult R;
    if (Link.IdentifyBox()) Link.Prog.InitProgMode();
    Link.Prog.BootloaderStarten();
    Vortan2Update Upd(Link, Mem, S.Language, V.Steps());
    R.BootloaderOnline = Upd.BL_Online();
    if (!R.BootloaderOnline) return R;
    if (V.LoadFirmware()) {
        R.Code = V.AroundWrite([&] {
            Link.Reopen();
            return Upd.ProgVortan2();
        });
    }
    Link.Reopen();
    R.End = Upd.FinishUpdate(R.Code);
    return R;
}

} // namespace vortan
