#pragma once
// The floor under the program's cost on a pty: the conversation the program held with the box,
// recorded as it passed its serial device (writes, each byte read with what came, purges and
// the fixed waits), held again by a bare client that makes only the system calls the bytes
// need. What the program takes beyond the bare client is its own.

#include "port/SerialDevice.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vortan::bench {

struct ConversationStep {
    enum Kind { Write, Read, Purge, Sleep } What;
    std::string Bytes; // Write
    int32_t Value = 0; // Read: what came (-1: nothing in time) and Wait its wait; Sleep: ms
    int32_t Wait = 0;
};
using Conversation = std::vector<ConversationStep>;

// The program's serial device, recording what passes.
class RecordingDevice final : public SerialDevice {
  public:
    RecordingDevice(SerialDevice& Inner, Conversation& Log) : Inner(Inner), Log(Log) {}
    bool Open(const std::string& P, int32_t B) override { return Inner.Open(P, B); }
    void Close() override { Inner.Close(); }
    bool IsOpen() const override { return Inner.IsOpen(); }
    bool Write(const uint8_t* D, std::size_t N) override;
    int32_t ReadByte(int32_t TimeoutMs) override;
    void Purge() override;

  private:
    SerialDevice& Inner;
    Conversation& Log;
};

// Holds Steps [From, To) of the conversation again on the open terminal Fd; false when the box
// answered otherwise than it did to the program.
bool HoldAgain(int Fd, const Conversation& C, std::size_t From, std::size_t To);
// Opens the terminal raw and non-blocking, as a serial program would; -1 when that fails.
int OpenBare(const std::string& Path);

} // namespace vortan::bench
