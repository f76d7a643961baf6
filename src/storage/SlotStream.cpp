#include "storage/SlotStream.h"

#include "base/CodePage.h"
#include "config/Catalogue.h"

namespace vortan {

int32_t SlotCapacity(int32_t FlashCode) {
    if (FlashCode == 38) return 130000;
    if (FlashCode == 40) return 523000;
    return -1;
}

uint8_t ImageChecksum(const MemImage& Mem) {
    uint32_t Sum = 0;
    for (int32_t A = 0; A <= Mem.MemStopAdr; ++A)
        Sum += static_cast<uint32_t>(Mem.ByteAt(A));
    return static_cast<uint8_t>(Sum);
}

std::array<uint8_t, SLOT_IMAGE_OFFSET> SlotHead(const MemImage& Mem, const Settings& Set) {
    const DescriptorValues& D = Mem.Desc;
    const int32_t Proz = D.ProzNummer;
    const int32_t PageByte = Proz < 60 ? GetProzPageByte(Proz) - 1 : D.AppPageLen & ~1;
    const int32_t Fields[SLOT_HEADER_LEN] = {
        ImageChecksum(Mem),
        Mem.MemStopAdr,
        Mem.MemStopAdr >> 8,
        Mem.MemStopAdr >> 16,
        Set.FuseLow,
        Set.FuseHigh,
        Set.FuseExt,
        Proz < 0 ? 0xFF : Proz,
        D.MainVersNr,
        GetProzExFuse(Proz) ? 0xFF : 0,
        PageByte,
        D.GTypNr,
        D.AppVersMin,
        D.AppBaudRate,
        D.AppPgPrgTi,
        D.AppEraseTi,
    };
    std::array<uint8_t, SLOT_IMAGE_OFFSET> Head{};
    for (int32_t I = 0; I < SLOT_HEADER_LEN; ++I)
        Head[static_cast<std::size_t>(I)] = static_cast<uint8_t>(Fields[I] & 0xFF);
    // The title is kept at 20 characters; the four bytes after it go out as blanks.
    const std::string Title = Utf8ToCp1252(D.FileInfo);
    for (int32_t I = 0; I < SLOT_TITLE_LEN; ++I) {
        const std::size_t C = static_cast<std::size_t>(I);
        Head[static_cast<std::size_t>(SLOT_HEADER_LEN + I)] =
            C < Title.size() ? static_cast<uint8_t>(Title[C]) : ' ';
    }
    return Head;
}

} // namespace vortan
