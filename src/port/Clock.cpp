#include "port/Clock.h"

#include <chrono>
#include <thread>

#ifdef _WIN32
#include <windows.h>
#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002 // Windows 10 1803 on; older mingw headers lack it
#endif
#endif

namespace vortan {

#ifdef _WIN32
// Windows wakes a sleeper at its timer tick, 15.6 ms by default, so a USB wait of 500 polls of
// 1 ms could take seconds. A high-resolution timer wakes within the millisecond.
SteadyClock::SteadyClock()
    : Timer(CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION,
                                   TIMER_ALL_ACCESS)) {}

SteadyClock::~SteadyClock() {
    if (Timer) CloseHandle(Timer);
}
#endif

int64_t SteadyClock::NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void SteadyClock::SleepMs(int64_t Ms) {
    if (Ms <= 0) return;
#ifdef _WIN32
    LARGE_INTEGER Due;
    Due.QuadPart = -Ms * 10000; // relative, in 100 ns
    if (Timer && SetWaitableTimer(Timer, &Due, 0, nullptr, nullptr, FALSE) &&
        WaitForSingleObject(Timer, INFINITE) == WAIT_OBJECT_0)
        return;
#endif
    std::this_thread::sleep_for(std::chrono::milliseconds(Ms));
}

} // namespace vortan
