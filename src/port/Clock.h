#pragma once
// Time seam: every wait of the port layer and the timed sequences goes through a Clock,
// so tests can run long sequences without sleeping.

#include <cstdint>

namespace vortan {

class Clock {
  public:
    virtual ~Clock() = default;
    // Monotonic milliseconds since an arbitrary start.
    virtual int64_t NowMs() = 0;
    virtual void SleepMs(int64_t Ms) = 0;
};

// Steady clock with real sleeps, of about a millisecond where a millisecond is asked for.
class SteadyClock final : public Clock {
  public:
#ifdef _WIN32
    SteadyClock();
    ~SteadyClock() override;
    SteadyClock(const SteadyClock&) = delete;
    SteadyClock& operator=(const SteadyClock&) = delete;
#endif
    int64_t NowMs() override;
    void SleepMs(int64_t Ms) override;

#ifdef _WIN32
  private:
    void* Timer; // a high-resolution waitable timer; null where the system has none
#endif
};

// Advances only when asked to; SleepMs advances at once.
class FakeClock final : public Clock {
  public:
    int64_t NowMs() override { return Now; }
    void SleepMs(int64_t Ms) override { Now += Ms > 0 ? Ms : 0; }
    void Advance(int64_t Ms) { Now += Ms; }

  private:
    int64_t Now = 0;
};

} // namespace vortan
