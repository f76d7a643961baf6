// How long the program's 1 ms waits last (the USB poll, the protocol's pauses): COUNT waits
// through SteadyClock against COUNT through std::this_thread::sleep_for, in the same run, each as
// a ratio to the time asked for. On Windows a plain sleep ends at the next timer tick.
//   vortan-wait-bench [COUNT, default 500] [LABEL]
#include "port/Clock.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

template <class Wait> double TotalMs(int Count, Wait&& W) {
    const auto Start = std::chrono::steady_clock::now();
    for (int I = 0; I < Count; ++I)
        W();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - Start).count();
}

} // namespace

int main(int argc, char** argv) {
    const int Count = argc > 1 ? std::atoi(argv[1]) : 500;
    const std::string Label = argc > 2 ? argv[2] : "this system";
    if (Count <= 0) {
        std::fprintf(stderr, "usage: vortan-wait-bench [COUNT > 0] [LABEL]\n");
        return 2;
    }
    vortan::SteadyClock Clock;
    const double Ours = TotalMs(Count, [&] { Clock.SleepMs(1); });
    const double Plain = TotalMs(Count, [] { std::this_thread::sleep_for(std::chrono::milliseconds(1)); });
    std::printf(
        "| %s | %d x 1 ms | SteadyClock %.0f ms (%.2f x asked) | sleep_for %.0f ms (%.2f x asked) |\n",
        Label.c_str(), Count, Ours, Ours / Count, Plain, Plain / Count);
    return 0;
}
