#include "config/ProzFileAss.h"

#include "base/FileRead.h"
#include "base/Utf8Path.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace vortan {
namespace {

constexpr std::size_t FF_OFS = 152;
constexpr std::size_t PT_OFS = 156;
constexpr std::size_t PS_OFS = 160;
constexpr std::size_t FL_OFS = 164;
constexpr std::size_t FH_OFS = 168;
constexpr std::size_t FE_OFS = 172;

void PutInt(ProzFileAssBytes& B, std::size_t Ofs, int32_t V) {
    const auto U = static_cast<uint32_t>(V);
    for (std::size_t I = 0; I < 4; ++I)
        B[Ofs + I] = static_cast<char>((U >> (8 * I)) & 0xFF);
}

int32_t GetInt(std::string_view R, std::size_t Ofs) {
    uint32_t U = 0;
    for (std::size_t I = 0; I < 4; ++I)
        U |= static_cast<uint32_t>(static_cast<uint8_t>(R[Ofs + I])) << (8 * I);
    return static_cast<int32_t>(U);
}

std::string_view StoredName(std::string_view Record) {
    const std::size_t Len = std::min<std::size_t>(static_cast<uint8_t>(Record[0]), PROZ_FILE_ASS_FN_MAX);
    return Record.substr(1, Len);
}

// Record holds at least PROZ_FILE_ASS_SIZE bytes.
TProzFileAss DecodeProzFileAss(std::string_view Record) {
    TProzFileAss R;
    R.FN = StoredName(Record);
    R.FF = GetInt(Record, FF_OFS);
    R.PT = GetInt(Record, PT_OFS);
    R.PS = GetInt(Record, PS_OFS);
    R.FL = GetInt(Record, FL_OFS);
    R.FH = GetInt(Record, FH_OFS);
    R.FE = GetInt(Record, FE_OFS);
    return R;
}

} // namespace

ProzFileAssBytes EncodeProzFileAss(const TProzFileAss& R) {
    ProzFileAssBytes B{};
    const std::size_t Len = std::min(R.FN.size(), PROZ_FILE_ASS_FN_MAX);
    B[0] = static_cast<char>(Len);
    std::copy_n(R.FN.data(), Len, B.begin() + 1);
    PutInt(B, FF_OFS, R.FF);
    PutInt(B, PT_OFS, R.PT);
    PutInt(B, PS_OFS, R.PS);
    PutInt(B, FL_OFS, R.FL);
    PutInt(B, FH_OFS, R.FH);
    PutInt(B, FE_OFS, R.FE);
    return B;
}

std::string ProzFileAssKey(std::string_view Path) {
    const std::filesystem::path Given = PathFromUtf8(Path);
    std::error_code Ec;
    const std::filesystem::path Abs = std::filesystem::absolute(Given, Ec);
    return PathToUtf8((Ec ? Given : Abs).lexically_normal());
}

std::size_t ProzFileAssHead(std::string_view Content) {
    return Content.size() - SkipBom(Content).size();
}

int32_t FindProzFileAss(std::string_view Content, std::string_view Name, TProzFileAss& Found) {
    const std::string_view Records = Content.substr(ProzFileAssHead(Content));
    const std::string Key = ProzFileAssKey(Name);
    const std::size_t Count = Records.size() / PROZ_FILE_ASS_SIZE;
    for (std::size_t I = 0; I < Count; ++I) {
        const std::string_view Record = Records.substr(I * PROZ_FILE_ASS_SIZE, PROZ_FILE_ASS_SIZE);
        if (ProzFileAssKey(StoredName(Record)) != Key) continue;
        Found = DecodeProzFileAss(Record);
        return static_cast<int32_t>(I);
    }
    return -1;
}

bool FusesAreBytes(const TProzFileAss& R) {
    const auto IsByte = [](int32_t V) { return V >= 0 && V <= 0xFF; };
    return IsByte(R.FL) && IsByte(R.FH) && IsByte(R.FE);
}

} // namespace vortan
