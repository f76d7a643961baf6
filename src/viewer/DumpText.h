#pragma once
// The text of a hex dump: three heading lines, then one line per 16 bytes. A dump is read line
// by line, so a view can show a million-line image without building all of it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vortan {

class MemImage;

enum class DumpSource { CpuFlash, BoxRam, BoxFlash, File };

inline constexpr int32_t DUMP_HEAD_LINES = 3;

class DumpText {
  public:
    virtual ~DumpText() = default;
    virtual int64_t LineCount() const = 0;
    virtual std::string Line(int64_t N) const = 0;
};

// The three lines every dump starts with.
std::vector<std::string> DumpHeading(DumpSource Src);
// Address part of a data line; Sector is used by the box flash only.
std::string DumpPrefix(DumpSource Src, int32_t Adr, int32_t Sector = 0);
// Prefix, 16 bytes as hex digits with a blank each, three blanks, 16 characters.
std::string DumpLine(const std::string& Prefix, const int32_t* Bytes);

// Lines held as text: the box dumps, at most 1027 lines.
class DumpLines final : public DumpText {
  public:
    int64_t LineCount() const override { return static_cast<int64_t>(Lines.size()); }
    std::string Line(int64_t N) const override { return Lines[static_cast<std::size_t>(N)]; }
    std::vector<std::string> Lines;
};

// The loaded image from Adr up to the line that holds MemStopAdr (at least one line), kept as it
// was at the dump; lines are formatted when asked for.
class FileDump final : public DumpText {
  public:
    FileDump(const MemImage& Mem, int32_t Adr);
    int64_t LineCount() const override { return DUMP_HEAD_LINES + DataLines; }
    std::string Line(int64_t N) const override;

  private:
    int32_t Adr;
    int64_t DataLines;
    std::vector<uint8_t> Bytes;
};

} // namespace vortan
