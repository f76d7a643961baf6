#include "cli/Outcome.h"

#include <cstdio>
#include <ostream>

namespace vortan::cli {
namespace {

const char* OutcomeName(int Exit) {
    switch (Exit) {
    case EXIT_DONE:
        return "done";
    case EXIT_USAGE:
        return "usage";
    case EXIT_NO_BOX:
        return "no-box";
    case EXIT_SENT:
        return "sent";
    case EXIT_CANCELLED:
    case EXIT_TERMINATED:
        return "cancelled";
    default:
        return "failed";
    }
}

} // namespace

std::string JsonString(const std::string& Text) {
    std::string Out = "\"";
    for (const char Ch : Text) {
        const auto C = static_cast<unsigned char>(Ch);
        if (C == '"' || C == '\\') {
            Out += '\\';
            Out += Ch;
        } else if (C == '\n') {
            Out += "\\n";
        } else if (C < 0x20) {
            char B[8];
            std::snprintf(B, sizeof B, "\\u%04x", C);
            Out += B;
        } else {
            Out += Ch;
        }
    }
    return Out + "\"";
}

void Report(const Outcome& O, bool Json, std::ostream& Out, std::ostream& Err) {
    if (Json) {
        char Seconds[32];
        std::snprintf(Seconds, sizeof Seconds, "%.3f", O.Seconds);
        Out << "{\"outcome\":\"" << OutcomeName(O.Exit) << "\",\"exit\":" << O.Exit
            << ",\"message\":" << JsonString(O.Message) << ",\"bytes\":" << O.Bytes
            << ",\"seconds\":" << Seconds;
        for (const Field& F : O.Fields)
            Out << ",\"" << F.Name << "\":" << F.Json;
        Out << "}\n";
        return;
    }
    std::ostream& To = O.Exit == EXIT_DONE || O.Exit == EXIT_SENT ? Out : Err;
    for (const Field& F : O.Fields)
        if (!F.Text.empty()) To << F.Text << '\n';
    if (!O.Message.empty()) To << O.Message << '\n';
}

} // namespace vortan::cli
