#pragma once
// How a long operation of the core reports to whoever shows it: status text, progress,
// a chance to let pending window events run, and the user's cancel request.

#include <cstdint>
#include <string>

namespace vortan {

class Progress {
  public:
    virtual ~Progress() = default;
    virtual void Status(const std::string& Text, bool IsError) = 0;
    virtual void Range(int32_t Min, int32_t Max) = 0;
    virtual void Position(int32_t Pos) = 0;
    // Lets pending window events run (the cancel button among them).
    virtual void ProcessEvents() = 0;
    virtual bool CancelRequested() = 0;
};

// A window of any of the progress kinds that shows nothing and is never cancelled; what else
// the kind asks for is the deriving class's.
template <typename Window> class Unshown : public Window {
  public:
    void Status(const std::string&, bool) override {}
    void Range(int32_t, int32_t) override {}
    void Position(int32_t) override {}
    void ProcessEvents() override {}
    bool CancelRequested() override { return false; }
};

} // namespace vortan
