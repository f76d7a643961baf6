#include "BoxBootloader.h"

#include "BoxCodes.h"
#include "base/WordCode.h"

#include <algorithm>
#include <cstring>

namespace vortan::sim {

namespace {
constexpr uint32_t DESCRIPTOR_AT = 0x100;
constexpr int64_t PAGE_PROGRAM_MS = 5;
} // namespace

BoxBootloader::BoxBootloader(int32_t FirmwareVersion, bool NoDelays)
    : NoDelay(NoDelays), Version(FirmwareVersion), Mem(FLASH_SIZE, 0xFF) {
    // A small application: a jump at the reset vector and a descriptor block with the version.
    const uint8_t Vector[] = {0x0C, 0x94, 0x80, 0x00};
    std::copy(std::begin(Vector), std::end(Vector), Mem.begin());
    const uint8_t Desc[] = {0,  0,    3,    10,   16,   4,
                            0,  0,    0xA5, 0x55, 0x07, static_cast<uint8_t>(FirmwareVersion),
                            25, 0xFF, 0xC8, 0xFF};
    std::copy(std::begin(Desc), std::end(Desc), Mem.begin() + DESCRIPTOR_AT);
    const char* Title = "VORTAN box firmware";
    std::memcpy(Mem.data() + DESCRIPTOR_AT + sizeof(Desc), Title, std::strlen(Title) + 1);
}

std::optional<int32_t> BoxBootloader::DescriptorVersion() const {
    const uint8_t Magic[] = {0xA5, 0x55};
    for (auto It = Mem.begin(); (It = std::search(It, Mem.end(), Magic, Magic + 2)) != Mem.end(); ++It) {
        if (Mem.end() - It < 4) break;
        if (It[2] >= 5 && It[2] <= 7) return It[3];
    }
    return std::nullopt;
}

bool BoxBootloader::ApplicationWhole() const {
    return !Spoiled && PageBuf.empty() && DescriptorVersion().has_value();
}

void BoxBootloader::Reset() {
    DiscardPage();
    Marker = -1;
    Ptr = 0;
}

void BoxBootloader::DiscardPage() {
    if (!PageBuf.empty()) Spoiled = true; // bytes of the image that never reached the flash
    PageBuf.clear();
}

void BoxBootloader::ProgramPage(ReplySink& Out) {
    // A page must stay inside the application area and inside one page.
    bool Ok = !PageBuf.empty() && PageBuf.size() <= PAGE_BYTES;
    const uint32_t First = Ok ? PageBuf.front().first : 0;
    for (const auto& [A, D] : PageBuf)
        Ok = Ok && A < FLASH_SIZE && A / PAGE_BYTES == First / PAGE_BYTES;
    if (Ok) {
        for (const auto& [A, D] : PageBuf)
            Mem[A] &= D;
        ++Pages;
        const bool InPlace = Erased && PageBuf.size() == PAGE_BYTES && First == NextPage * PAGE_BYTES;
        if (InPlace)
            ++NextPage;
        else
            Spoiled = true;
    } else {
        Spoiled = true;
    }
    PageBuf.clear();
    Out.Reply(Ok ? ACK : NAK, NoDelay ? 0 : PAGE_PROGRAM_MS);
}

BoxBootloader::Outcome BoxBootloader::Feed(uint8_t B, ReplySink& Out) {
    if (Marker >= 0) {
        const int32_t D = DecodeWordByte(static_cast<uint8_t>(Marker), B);
        Marker = -1;
        if (D >= 0) PageBuf.emplace_back(Ptr++, static_cast<uint8_t>(D));
        return Outcome::Stay;
    }
    if (B == WORD_MARK_LOW || B == WORD_MARK_HIGH) {
        Marker = B;
        return Outcome::Stay;
    }
    switch (static_cast<BootCode>(B)) {
    case BootCode::Identify:
        Out.Reply(ID_BOOTLOADER);
        break;
    case BootCode::Probe:
        Out.Reply(BOOT_PRESENT);
        break;
    case BootCode::PageSize:
        Out.Reply(PAGE_BYTES / 32); // in units of 16 words
        break;
    case BootCode::Rewind:
        Ptr = 0;
        DiscardPage();
        break;
    case BootCode::Erase:
        ++EraseCount;
        std::fill(Mem.begin(), Mem.end(), 0xFF);
        PageBuf.clear();
        Erased = true;
        NextPage = 0;
        Spoiled = false;
        Out.Reply(ACK, NoDelay ? 0 : ERASE_MS);
        break;
    case BootCode::ProgramPage:
        ProgramPage(Out);
        break;
    case BootCode::StartApplication: {
        if (!ApplicationValid()) {
            Out.Reply(NAK);
            break;
        }
        Out.Reply(ACK);
        const bool Whole = ApplicationWhole();
        DiscardPage();
        if (!Whole) return Outcome::StartBroken;
        Version = *DescriptorVersion();
        return Outcome::StartWhole;
    }
    default:
        break; // idle bytes, the wake-up prefix and anything unknown
    }
    return Outcome::Stay;
}

} // namespace vortan::sim
