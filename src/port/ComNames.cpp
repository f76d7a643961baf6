#include "port/ComNames.h"

#include "base/FileRead.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace vortan {

namespace {

std::string Trim(std::string_view S) {
    const auto NotSpace = [](unsigned char C) { return !std::isspace(C); };
    const auto B = std::find_if(S.begin(), S.end(), NotSpace);
    const auto E = std::find_if(S.rbegin(), S.rend(), NotSpace).base();
    return B < E ? std::string(B, E) : std::string();
}

std::string Upper(std::string S) {
    for (char& C : S)
        C = static_cast<char>(std::toupper(static_cast<unsigned char>(C)));
    return S;
}

// Number n of "COMn", or 0 when the name has no such form.
int ComNumber(const std::string& PortName) {
    const std::string U = Upper(PortName);
    if (U.size() < 4 || U.size() > 6 || U.compare(0, 3, "COM") != 0) return 0;
    int N = 0;
    for (std::size_t I = 3; I < U.size(); ++I) {
        if (!std::isdigit(static_cast<unsigned char>(U[I]))) return 0;
        N = N * 10 + (U[I] - '0');
    }
    return N;
}

} // namespace

std::string ComPortMap::DevicePath(const std::string& PortName) {
    std::vector<char> Map;
    if (ReadWholeFile(Folder.File(COM_PORTS_FILE).string(), Map) == ReadStatus::Ok) {
        // An editor may put a byte-order mark in front, and end lines with CR, LF or CR LF.
        LineReader Lines(SkipBom(std::string_view(Map.data(), Map.size())));
        const std::string Wanted = Upper(Trim(PortName));
        while (const auto Line = Lines.Next()) {
            const auto Eq = Line->find('=');
            if (Eq == std::string_view::npos) continue;
            if (Upper(Trim(Line->substr(0, Eq))) == Wanted) return Trim(Line->substr(Eq + 1));
        }
    }
    const int N = ComNumber(PortName);
    if (N <= 0 || !ListSystemPorts) return {};
    std::vector<std::string> Ports = ListSystemPorts();
    std::sort(Ports.begin(), Ports.end());
    return static_cast<std::size_t>(N) <= Ports.size() ? Ports[N - 1] : std::string();
}

} // namespace vortan
