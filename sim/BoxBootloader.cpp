#include "BoxBootloader.h"

#include "protocol/WordCode.h"

#include <algorithm>
#include <cstring>

namespace vortan::sim {

namespace {
constexpr uint8_t ID_BOOTLOADER = 165;
constexpr uint8_t PRESENT = 10;
constexpr uint8_t ACK = 6;
constexpr uint8_t NAK = 21;
constexpr uint32_t DESCRIPTOR_AT = 0x100;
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

void BoxBootloader::ReadVersion() {
    const uint8_t Magic[] = {0xA5, 0x55};
    for (auto It = Mem.begin(); (It = std::search(It, Mem.end(), Magic, Magic + 2)) != Mem.end(); ++It) {
        if (Mem.end() - It < 4) break;
        if (It[2] >= 5 && It[2] <= 7) {
            Version = It[3];
            return;
        }
    }
}

bool BoxBootloader::Feed(uint8_t B, ReplySink& Out) {
    if (Marker >= 0) {
        const int32_t D = DecodeWordByte(static_cast<uint8_t>(Marker), B);
        Marker = -1;
        if (D >= 0) PageBuf.emplace_back(Ptr++, static_cast<uint8_t>(D));
        return false;
    }
    switch (B) {
    case 193:
        Out.Reply(ID_BOOTLOADER);
        return false;
    case 241:
        Out.Reply(PRESENT);
        return false;
    case 242:
        Out.Reply(PAGE_BYTES / 32); // in units of 16 words
        return false;
    case 245:
        Ptr = 0;
        PageBuf.clear();
        return false;
    case 247:
        ++EraseCount;
        std::fill(Mem.begin(), Mem.end(), 0xFF);
        Out.Reply(ACK, NoDelay ? 0 : ERASE_MS);
        return false;
    case WORD_MARK_LOW:
    case WORD_MARK_HIGH:
        Marker = B;
        return false;
    case 248: {
        // A page must stay inside the application area and inside one page.
        bool Ok = !PageBuf.empty() && PageBuf.size() <= PAGE_BYTES;
        if (Ok) {
            const uint32_t Page = PageBuf.front().first / PAGE_BYTES;
            for (const auto& [A, D] : PageBuf)
                Ok = Ok && A < FLASH_SIZE && A / PAGE_BYTES == Page;
        }
        if (Ok) {
            for (const auto& [A, D] : PageBuf)
                Mem[A] &= D;
            ++Pages;
        }
        PageBuf.clear();
        Out.Reply(Ok ? ACK : NAK, NoDelay ? 0 : 5);
        return false;
    }
    case 246:
        if (!ApplicationValid()) {
            Out.Reply(NAK);
            return false;
        }
        ReadVersion();
        Out.Reply(ACK);
        return true;
    default:
        return false; // idle bytes, the wake-up prefix and anything unknown
    }
}

} // namespace vortan::sim
