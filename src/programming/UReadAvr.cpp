#include "programming/UReadAvr.h"

#include "config/Catalogue.h"

#include <algorithm>

namespace vortan {

int32_t ReadAvr(AvrJob& J, Progress& P) {
    if (!UnknownPartRefusal(J.S).empty()) return 0;
    P.ProcessEvents();
    J.Prog.InitProgMode();
    const int32_t N = GetProzSizeInByte(J.S.ProzTyp);
    J.Mem.ClearMem();
    const int32_t Step = std::max(N / 100, 1);
    P.Range(0, 100);
    for (int32_t I = 0; I < N; ++I) {
        if (I % Step == 0) {
            P.Position(I / Step);
            P.ProcessEvents();
        }
        // A missing byte has no value to store; what came before it stays.
        const int32_t B = J.Prog.ReadAvrByte(I);
        if (B < 0) return I;
        J.Mem.WriteByte(I, B);
    }
    P.Position(100);
    return -1;
}

} // namespace vortan
