#include "patcher/BootData.h"

#include "base/CodePage.h"

#include <algorithm>
#include <cstdio>

namespace vortan {

const std::array<CpuChoice, CPU_CHOICES> CpuNrAry{{
    {"CPU auswaehlen", 0},
    {"ATMEGA8", 20},
    {"ATMEGA16", 21},
    {"ATMEGA8515", 22},
    {"ATMEGA32", 23},
    {"ATMEGA64", 24},
    {"ATMEGA128", 25},
    {"ATMEGA161", 27},
    {"ATMEGA164", 31},
    {"ATMEGA323", 28},
    {"ATMEGA324", 32},
    {"ATMEGA328", 34},
    {"AT90PWM316", 30},
    {"Tiny2313", 40},
    {"ATiny13", 50},
    {"ATiny24", 54},
    {"ATiny25", 52},
    {"ATiny44", 53},
    {"ATiny45", 51},
    {"CPU-Generik-64MB", 238},
    {"CPU-Generik-32MB", 239},
    {"CPU-Generik-16MB", 240},
    {"CPU-Generik-8MB", 241},
    {"CPU-Generik-4MB", 242},
    {"CPU-Generik-2MB", 243},
    {"CPU-Generik-1MB", 244},
    {"CPU-Generik-512KB", 245},
    {"CPU-Generik-256KB", 246},
    {"CPU-Generik-128KB", 247},
    {"CPU-Generik-64KB", 248},
    {"CPU-Generik-32KB", 249},
    {"CPU-Generik-16KB", 250},
}};

int32_t CpuIndexOf(int32_t Code) {
    for (int32_t I = static_cast<int32_t>(CPU_CHOICES) - 1; I > 0; --I)
        if (CpuNrAry[static_cast<std::size_t>(I)].Code == Code) return I;
    return 0;
}

namespace {

void ClearDynamicFields(DescriptorValues& D) {
    D.AppVersMin = 0;
    D.AppBaudRate = 0;
    D.AppPageLen = 0;
    D.AppPgPrgTi = 0;
    D.AppEraseTi = 0;
}

} // namespace

bool TakeLoadedDescriptor(DescriptorValues& D) {
    bool BLN = D.AppVersMin > 0 || D.AppBaudRate > 0 || D.AppPageLen > 0;
    if (D.AppCpuNr < 20) {
        BLN = false;
        D.FileInfo = "???";
        D.ProzNummer = 25;
        D.ProzFuseL = 0x3F;
        D.ProzFuseH = 0xC1;
        D.ProzFuseE = 0xFF;
        D.AppCpuNr = 25;
        D.AppVersNr = 1;
        D.MainVersNr = 1;
        D.GTypNr = 5;
    }
    if (!BLN) ClearDynamicFields(D);
    return BLN;
}

int32_t AvrPageLenByte(int32_t PageBytes) {
    return std::min(PageBytes, 255);
}

std::string PageLenText(int32_t AppCpuNr, int32_t AppPageLen) {
    if (IsCatalogueCpu(AppCpuNr)) return std::to_string(AppPageLen == 255 ? 256 : AppPageLen) + " Byte";
    return std::to_string(16 * AppPageLen) + " Byte";
}

int32_t ParseFuse(const std::string& Text) {
    const std::size_t First = Text.find_first_not_of(' ');
    if (First == std::string::npos) return -1;
    const std::size_t Last = Text.find_last_not_of(' ');
    std::string_view S(Text.data() + First, Last - First + 1);
    int Base = 10;
    if (S.front() == '$') {
        Base = 16;
        S.remove_prefix(1);
    }
    if (S.empty() || S.size() > 8) return -1;
    int32_t V = 0;
    for (const char C : S) {
        int Digit = -1;
        if (C >= '0' && C <= '9')
            Digit = C - '0';
        else if (Base == 16 && C >= 'a' && C <= 'f')
            Digit = C - 'a' + 10;
        else if (Base == 16 && C >= 'A' && C <= 'F')
            Digit = C - 'A' + 10;
        if (Digit < 0) return -1;
        V = V * Base + Digit;
    }
    return V <= 255 ? V : -1;
}

std::string FuseText(int32_t Fuse) {
    char Buf[8];
    std::snprintf(Buf, sizeof Buf, "$%02X", static_cast<unsigned>(Fuse) & 0xFF);
    return Buf;
}

bool PatchBootData(MemImage& Mem, bool BLN, bool MayMove) {
    DescriptorValues& D = Mem.Desc;
    int32_t A = D.AdrSignatur;
    const bool Move =
        BLN && MayMove && Mem.ByteAt(A - 2) == 0 && Mem.ByteAt(A - 3) == 0 && Mem.ByteAt(A - 4) == 0;
    if (Move) {
        A += 4;
        D.AdrSignatur = A;
    }
    if (BLN) {
        Mem.WriteByte(A - 8, 0);
        Mem.WriteByte(A - 7, 0);
        Mem.WriteByte(A - 6, D.AppEraseTi);
        Mem.WriteByte(A - 5, D.AppPgPrgTi);
    }
    Mem.WriteByte(A - 4, BLN ? D.AppPageLen : 0);
    Mem.WriteByte(A - 3, BLN ? D.AppBaudRate : 0);
    Mem.WriteByte(A - 2, BLN ? D.AppVersMin : 0);
    Mem.WriteByte(A - 1, D.GTypNr);
    const int32_t Fixed[] = {0xA5,       0x55,        0x07,        D.AppVersNr,
                             D.AppCpuNr, D.ProzFuseL, D.ProzFuseH, D.ProzFuseE};
    int32_t Adr = A;
    for (const int32_t B : Fixed)
        Mem.WriteByte(Adr++, B);
    for (const char C : Utf8ToCp1252(D.FileInfo).substr(0, 255))
        Mem.WriteByte(Adr++, static_cast<uint8_t>(C));
    for (int I = 0; I < 3; ++I)
        Mem.WriteByte(Adr++, 0);
    return Move;
}

} // namespace vortan
