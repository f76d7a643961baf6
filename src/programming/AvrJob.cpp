#include "programming/AvrJob.h"

#include "config/Catalogue.h"
#include "programming/ProgTexts.h"

#include <algorithm>

namespace vortan {

int32_t ProgStopAdr(const AvrJob& J) {
    return std::min(GetProzSizeInByte(J.S.ProzTyp) - 1, J.Mem.MemStopAdr);
}

bool TakeDescriptorTarget(Settings& S, const DescriptorValues& D) {
    if (D.ProzNummer <= 0) return false;
    S.ProzTyp = D.ProzNummer;
    S.FuseLow = D.ProzFuseL;
    S.FuseHigh = D.ProzFuseH;
    S.FuseExt = D.ProzFuseE;
    return true;
}

std::string UnknownPartRefusal(const Settings& S) {
    if (GetProzSizeInByte(S.ProzTyp) > 0) return {};
    return ProgLKorr(S.Language, "Unbekannter Prozessor-Code") + " " + std::to_string(S.ProzTyp) + " " +
           ProgLKorr(S.Language, "--> keine Flash-Größe, nichts an den AVR gesendet !!!");
}

} // namespace vortan
