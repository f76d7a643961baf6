// The firmware descriptor block ("Signatur") and the two version markers.
#include "base/CodePage.h"
#include "image/MemRout.h"

#include <algorithm>
#include <cstring>

namespace vortan {
namespace {

constexpr std::size_t MAX_TITLE = 255;
constexpr std::size_t FILE_INFO_LEN = 20;

// Reads a zero-terminated title as its bytes; it also ends where the next address reaches MemStopAdr.
std::string ReadTitle(const MemImage& Mem, int32_t Adr, int32_t& AfterZero) {
    std::string Title;
    for (;;) {
        const int32_t B = Mem.ByteAt(Adr);
        if (B != 0 && Title.size() < MAX_TITLE) Title.push_back(static_cast<char>(B));
        ++Adr;
        if (B == 0 || Adr >= Mem.MemStopAdr) break;
    }
    AfterZero = Adr;
    return Title;
}

std::string CutOrPad20(const std::string& Title) {
    return (Title + std::string(FILE_INFO_LEN, ' ')).substr(0, FILE_INFO_LEN);
}

// First candidate from First upward (the last one is MemStopAdr - 2) holding $A5, Second and a third
// byte in ThirdMin..ThirdMax; -1 if none. Beyond MAXRAMMEM every byte reads 0, so the walk stops there.
int32_t FindMarker(const MemImage& Mem, int64_t First, int32_t Second, int32_t ThirdMin, int32_t ThirdMax) {
    const int64_t End = std::min<int64_t>(static_cast<int64_t>(Mem.MemStopAdr) - 1, MAXRAMMEM + 1);
    const uint8_t* Data = Mem.Data();
    // memchr finds each $A5 of an image of megabytes at memory speed.
    for (int64_t A = std::max<int64_t>(First, 0); A < End; ++A) {
        const auto* Hit =
            static_cast<const uint8_t*>(std::memchr(Data + A, 0xA5, static_cast<std::size_t>(End - A)));
        if (Hit == nullptr) return -1;
        const auto Adr = static_cast<int32_t>(Hit - Data);
        const int32_t Third = Mem.ByteAt(Adr + 2);
        if (Mem.ByteAt(Adr + 1) == Second && Third >= ThirdMin && Third <= ThirdMax) return Adr;
        A = Adr;
    }
    return -1;
}

std::string VersionText(int32_t Major) {
    return "  <Vers.: " + std::to_string(Major) + " >";
}

void EvaluateType5(MemImage& Mem, int32_t A) {
    DescriptorValues& D = Mem.Desc;
    D.SigTyp = 5;
    int32_t After = 0;
    D.DataInfo = Cp1252ToUtf8(ReadTitle(Mem, A + 4, After)) + VersionText(Mem.ByteAt(A + 3));
}

void EvaluateType6(MemImage& Mem, int32_t A) {
    DescriptorValues& D = Mem.Desc;
    D.SigTyp = 6;
    const int32_t Version = Mem.ByteAt(A + 3);
    const int32_t P = Mem.ByteAt(A + 4);
    const int32_t FuseL = Mem.ByteAt(A + 5);
    int32_t FuseH = 0, FuseE = 0, TitleAdr = A + 6;
    if (P >= 20) {
        FuseH = Mem.ByteAt(A + 6);
        FuseE = Mem.ByteAt(A + 7);
        TitleAdr = A + 8;
    }
    int32_t After = 0;
    const std::string Raw = ReadTitle(Mem, TitleAdr, After);
    const std::string Title = Cp1252ToUtf8(Raw);
    D.FileInfo = Cp1252ToUtf8(CutOrPad20(Raw));
    D.DataInfo = Title + VersionText(Version);
    D.ProzNummer = P;
    D.ProzFuseL = FuseL;
    D.ProzFuseH = FuseH;
    D.ProzFuseE = FuseE;
    D.AppCpuNr = Mem.ByteAt(After);
    D.AppVersNr = Version;
    D.MainVersNr = Version;
    D.GTypNr = 0;
}

void EvaluateType7(MemImage& Mem, int32_t A) {
    DescriptorValues& D = Mem.Desc;
    D.SigTyp = 7;
    D.AdrSignatur = A;
    D.AppEraseTi = Mem.ByteAt(A - 6);
    D.AppPgPrgTi = Mem.ByteAt(A - 5);
    D.AppPageLen = Mem.ByteAt(A - 4);
    D.AppBaudRate = Mem.ByteAt(A - 3);
    D.AppVersMin = Mem.ByteAt(A - 2);
    D.GTypNr = Mem.ByteAt(A - 1);
    const int32_t Major = Mem.ByteAt(A + 3);
    D.MainVersNr = Major;
    D.AppVersNr = Major;
    D.ProzNummer = Mem.ByteAt(A + 4);
    D.AppCpuNr = D.ProzNummer;
    D.ProzFuseL = Mem.ByteAt(A + 5);
    D.ProzFuseH = Mem.ByteAt(A + 6);
    D.ProzFuseE = Mem.ByteAt(A + 7);
    int32_t After = 0;
    const std::string Raw = ReadTitle(Mem, A + 8, After);
    const std::string Title = Cp1252ToUtf8(Raw);
    D.FileInfo = Cp1252ToUtf8(CutOrPad20(Raw));
    D.DataInfo = D.AppVersMin > 0 ? Title + "  <Vers.: " + std::to_string(Major) + "." +
                                        std::to_string(D.AppVersMin) + " >"
                                  : Title + VersionText(Major);
    if (D.AppVersMin == 0 && D.AppBaudRate == 0 && D.AppPageLen == 0) {
        D.AppPgPrgTi = 0;
        D.AppEraseTi = 0;
    }
}

} // namespace

void GetDataInfo(MemImage& Mem) {
    DescriptorValues& D = Mem.Desc;
    // Every value is reset, the title and main version too: a file without a block must not
    // carry the last file's title into a slot header or its version into a fixture update.
    D.DataInfo.clear();
    D.FileInfo.clear();
    D.MainVersNr = 0;
    D.ProzNummer = D.ProzFuseL = D.ProzFuseH = D.ProzFuseE = -1;
    D.GTypNr = D.AppVersNr = D.AppCpuNr = -1;
    D.AppVersMin = D.AppBaudRate = D.AppPageLen = D.AppPgPrgTi = D.AppEraseTi = D.AdrSignatur = 0;

    // The byte at MemStartAdr itself is never a candidate.
    const int32_t A = FindMarker(Mem, static_cast<int64_t>(Mem.MemStartAdr) + 1, 0x55, 5, 7);
    if (A < 0) {
        D.SigTyp = 0;
    } else {
        switch (Mem.ByteAt(A + 2)) {
        case 5:
            EvaluateType5(Mem, A);
            break;
        case 6:
            EvaluateType6(Mem, A);
            break;
        default:
            EvaluateType7(Mem, A);
            break;
        }
    }

    const int32_t AppMarker = FindMarker(Mem, 1, 0xAA, 0x55, 0x55);
    if (AppMarker >= 0) D.AppVersNr = Mem.ByteAt(AppMarker + 3);
    const int32_t MainMarker = FindMarker(Mem, 1, 0xAA, 0x56, 0x56);
    if (MainMarker >= 0) {
        D.MainVersNr = Mem.ByteAt(MainMarker + 6);
        D.GTypNr = Mem.ByteAt(MainMarker + 7);
    }
}

} // namespace vortan
