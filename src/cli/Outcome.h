#pragma once
// How a box command ends: its exit status, the system's message and the figures, shown as
// text or as one JSON object.

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace vortan::cli {

inline constexpr int EXIT_DONE = 0;
inline constexpr int EXIT_FAILED = 1;
inline constexpr int EXIT_USAGE = 2;
inline constexpr int EXIT_NO_BOX = 3;
// Everything went out, but nothing on the way can confirm that it arrived (the DMX line).
inline constexpr int EXIT_SENT = 4;

// Ctrl-C ended the command; the target was let go (128 + SIGINT, as shells report it).
inline constexpr int EXIT_CANCELLED = 130;
// SIGTERM ended it the same way (128 + SIGTERM).
inline constexpr int EXIT_TERMINATED = 143;

// A figure besides the message: Json is the encoded value of the JSON member Name; Text, when not
// empty, is the line the text output shows for it.
struct Field {
    std::string Name;
    std::string Json;
    std::string Text;
};

struct Outcome {
    Outcome() = default;
    Outcome(int Exit, std::string Message, int64_t Bytes, double Seconds)
        : Exit(Exit), Message(std::move(Message)), Bytes(Bytes), Seconds(Seconds) {}

    int Exit = EXIT_FAILED;
    std::string Message;
    int64_t Bytes = 0;
    double Seconds = 0;
    std::vector<Field> Fields;

    void Add(std::string Name, std::string Json, std::string Text = {}) {
        Fields.push_back({std::move(Name), std::move(Json), std::move(Text)});
    }
};

// Text: a done or sent command's field lines and message on Out, any other's on Err. JSON: one
// object on Out.
void Report(const Outcome& O, bool Json, std::ostream& Out, std::ostream& Err);
// Text as a JSON string literal, quotes included.
std::string JsonString(const std::string& Text);

} // namespace vortan::cli
