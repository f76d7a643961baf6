#pragma once
// A byte peer for tests: records every write, answers from a queue of replies that a rule
// may fill as bytes arrive. A read on an empty queue costs its whole wait on the fake clock.

#include "port/Clock.h"
#include "port/SerialDevice.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vortan::test {

class ScriptedPeer final : public SerialDevice {
  public:
    explicit ScriptedPeer(FakeClock& Clk) : Clk(Clk) {}

    bool Open(const std::string& P, int32_t B) override {
        ++OpenCalls;
        Path = P;
        Baud = B;
        IsOpenNow = !FailOpen;
        return IsOpenNow;
    }
    void Close() override { IsOpenNow = false; }
    bool IsOpen() const override { return IsOpenNow; }
    bool Write(const uint8_t* Data, std::size_t Count) override {
        Writes.emplace_back(Data, Data + Count);
        for (std::size_t I = 0; I < Count; ++I) {
            Sent.push_back(Data[I]);
            if (OnByte) {
                for (const uint8_t R : OnByte(Data[I]))
                    Replies.push_back(R);
            }
        }
        return true;
    }
    int32_t ReadByte(int32_t TimeoutMs) override {
        if (Replies.empty()) {
            Clk.SleepMs(TimeoutMs);
            return -1;
        }
        const uint8_t B = Replies.front();
        Replies.pop_front();
        return B;
    }
    void Purge() override {
        ++Purges;
        Replies.clear();
    }
    bool Lost() const override { return Gone; }
    std::optional<std::string> HeldBy() const override { return FailOpen ? Holder : std::nullopt; }

    // Replies for a byte just written (the box's side of the conversation).
    std::function<std::vector<uint8_t>(uint8_t)> OnByte;
    std::deque<uint8_t> Replies;
    bool FailOpen = false;
    bool Gone = false; // the device went away while open
    // With FailOpen: another program holds the device ("" when the system does not say who).
    std::optional<std::string> Holder;

    std::vector<uint8_t> Sent;
    std::vector<std::vector<uint8_t>> Writes;
    std::string Path;
    int32_t Baud = 0;
    int32_t OpenCalls = 0;
    int32_t Purges = 0;

  private:
    FakeClock& Clk;
    bool IsOpenNow = false;
};

} // namespace vortan::test
