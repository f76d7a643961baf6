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
    // 246 not refused is no proof: half-written firmware starts and falls silent. The new
    // firmware's own handshake, with its version, is.
    if (R.Code == UPDATE_OK && R.End == UpdateEnd::AppStarted) {
        Link.Reopen();
        // A version request changed on its way (into the restart, say) leaves the versions
        // unanswered; the firmware's own descriptor names the version it must report.
        const bool Identified = Link.IdentifyBox() && S.ProgrTyp == VORTAN_ID;
        const bool Answered = S.PgVers >= 0 && S.PgBlVers >= 0 && S.FlashCode >= 0;
        const bool Expected = Mem.Desc.AppVersNr <= 0 || S.PgVers == Mem.Desc.AppVersNr;
        if (!Identified || !Answered || !Expected) R.End = UpdateEnd::AppSilent;
    }
    return R;
}

} // namespace vortan
