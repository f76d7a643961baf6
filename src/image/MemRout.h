#pragma once
// The PC-side copy of a target's program memory and the descriptor values found in it.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace vortan {

inline constexpr int32_t MAXRAMMEM = 16777215;
// The addressable range plus 20 bytes that only ClearMem touches.
inline constexpr std::size_t DATA_ARY_SIZE = 16777236;
inline constexpr int32_t NO_START_ADR = 2147483647;

// Values published by GetDataInfo; -1 marks a value that no block supplied.
struct DescriptorValues {
    int32_t SigTyp = 0;
    std::string DataInfo;
    std::string FileInfo;
    int32_t MainVersNr = 0;
    int32_t AppVersNr = -1;
    int32_t AppVersMin = -1;
    int32_t ProzNummer = -1;
    int32_t ProzFuseL = -1;
    int32_t ProzFuseH = -1;
    int32_t ProzFuseE = -1;
    int32_t AppCpuNr = -1;
    int32_t GTypNr = -1;
    int32_t AppBaudRate = -1;
    int32_t AppPageLen = -1;
    int32_t AppPgPrgTi = -1;
    int32_t AppEraseTi = -1;
    int32_t AdrSignatur = 0;

    bool operator==(const DescriptorValues&) const = default;
};

class MemImage {
  public:
    MemImage();

    // Brings the image into the cleared state; the result carries no information.
    std::string InitMemRout();
    void ClearMem();
    void WriteByte(int32_t Adr, int32_t B);
    void ReadByte(int32_t Adr, int32_t& B) const { B = ByteAt(Adr); }
    // ReadByte as a value: 0 outside 0..MAXRAMMEM.
    int32_t ByteAt(int32_t Adr) const {
        return (Adr >= 0 && Adr <= MAXRAMMEM) ? DataAry[static_cast<std::size_t>(Adr)] : 0;
    }

    // Raw access for bulk readers and writers that have already checked their range.
    uint8_t* Data() { return DataAry.get(); }
    const uint8_t* Data() const { return DataAry.get(); }

    int32_t MemStartAdr = 0;
    int32_t MemStopAdr = 0;
    uint8_t DefMemDat = 0xFF;
    bool ClrMemFlg = true;
    DescriptorValues Desc;

  private:
    std::unique_ptr<uint8_t[]> DataAry;
};

// Searches the image for its descriptor block and the two version markers.
void GetDataInfo(MemImage& Mem);

} // namespace vortan
