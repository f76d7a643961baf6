#include "DmxFixture.h"

#include "AvrParts.h"
#include "base/WordCode.h"

#include <algorithm>

namespace vortan::sim {

namespace {
constexpr uint8_t PATTERN[5] = {170, 90, 165, 85, 5};
constexpr uint8_t SYNC[4] = {170, 165, 90, 129};
constexpr int64_t PATTERN_MIN_MS = 100; // a few frames, so a glitch does not restart the fixture
constexpr int32_t ANY_VERSION = 0xFFFF;
} // namespace

DmxFixture::DmxFixture(int32_t DeviceType, int32_t CpuCode, int32_t Version, uint32_t PageBytes)
    : Type(DeviceType), Vers(Version) {
    const AvrPart* Cpu = FindAvrPart(CpuCode);
    Mem.assign(Cpu ? Cpu->FlashBytes : 0, 0xFF);
    Page = PageBytes != 0 ? PageBytes : (Cpu ? Cpu->PageBytes : 0);
}

void DmxFixture::SeeFrames(const uint8_t* Ch, int64_t DurationMs) {
    if (DurationMs < PATTERN_MIN_MS) return;
    if (!std::equal(PATTERN, PATTERN + 5, Ch) || Ch[6] != static_cast<uint8_t>(Type)) return;
    if (Ch[5] == 10 && St == State::Running) {
        St = State::Sync;
        SyncPos = 0;
        Marker = -1;
        Ptr = 0;
        Header.clear();
        PageBuf.clear();
        Accepted = false;
        WasRefused = false;
        WasStarted = false;
    } else if (Ch[5] == 11 && St != State::Running) {
        St = State::Running;
    }
}

void DmxFixture::LineByte(uint8_t B) {
    switch (St) {
    case State::Running:
        return;
    case State::Sync:
        // The open sequence may be padded with anything; only its four key bytes matter.
        SyncPos = (B == SYNC[SyncPos]) ? SyncPos + 1 : (B == SYNC[0] ? 1 : 0);
        if (SyncPos == 4) St = State::Header;
        return;
    case State::Header:
    case State::Programming:
        if (Marker >= 0) {
            const int32_t D = DecodeWordByte(static_cast<uint8_t>(Marker), B);
            Marker = -1;
            if (D >= 0) DataByte(static_cast<uint8_t>(D));
            return;
        }
        if (B == WORD_MARK_LOW || B == WORD_MARK_HIGH) {
            Marker = B;
            return;
        }
        Command(B);
        return;
    }
}

void DmxFixture::DataByte(uint8_t B) {
    if (St == State::Header && !Accepted) {
        Header.push_back(B);
        return;
    }
    if (Accepted) PageBuf.emplace_back(Ptr, B);
    ++Ptr;
}

void DmxFixture::Command(uint8_t B) {
    switch (B) {
    case 245:
        Ptr = 0;
        if (!Accepted) Header.clear();
        PageBuf.clear();
        return;
    case 249: {
        if (Header.size() < 2) return;
        const int32_t Offered = Header[0] | (Header[1] << 8);
        if (Offered == Vers && Offered != ANY_VERSION) {
            // Already running this version: leave the flash alone.
            WasRefused = true;
            St = State::Running;
            return;
        }
        NewVersion = Offered;
        Accepted = true;
        St = State::Programming;
        return;
    }
    case 247:
        if (!Accepted) return;
        ++EraseCount;
        Mem.assign(Mem.size(), 0xFF);
        return;
    case 248: {
        if (!Accepted) return;
        const bool Fits = !PageBuf.empty() && PageBuf.size() <= Page && PageBuf.front().first % Page == 0;
        if (Fits) {
            for (const auto& [A, D] : PageBuf)
                if (A < Mem.size()) Mem[A] &= D;
            ++Pages;
        } else if (!PageBuf.empty()) {
            ++Ignored;
        }
        PageBuf.clear();
        return;
    }
    case 246:
        if (!Accepted) return;
        if (NewVersion != ANY_VERSION) Vers = NewVersion;
        WasStarted = true;
        St = State::Running;
        return;
    default:
        return;
    }
}

} // namespace vortan::sim
