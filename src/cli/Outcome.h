#pragma once
// How a box command ends: its exit status, the system's message and the figures, shown as
// text or as one JSON object.

#include <cstdint>
#include <iosfwd>
#include <string>

namespace vortan::cli {

inline constexpr int EXIT_DONE = 0;
inline constexpr int EXIT_FAILED = 1;
inline constexpr int EXIT_USAGE = 2;
inline constexpr int EXIT_NO_BOX = 3;
// Everything went out, but nothing on the way can confirm that it arrived (the DMX line).
inline constexpr int EXIT_SENT = 4;

struct Outcome {
    int Exit = EXIT_FAILED;
    std::string Message;
    int64_t Bytes = 0;
    double Seconds = 0;
};

// Text: a done or sent command's message on Out, any other on Err. JSON: one object on Out.
void Report(const Outcome& O, bool Json, std::ostream& Out, std::ostream& Err);
// Text as a JSON string literal, quotes included.
std::string JsonString(const std::string& Text);

} // namespace vortan::cli
