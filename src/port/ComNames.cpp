#include "port/ComNames.h"

#include "base/FileRead.h"
#include "base/Utf8Path.h"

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

// Name order with numbers by value: COM2 before COM10, /dev/ttyUSB2 before /dev/ttyUSB10.
bool NameBefore(const std::string& A, const std::string& B) {
    std::size_t I = 0, J = 0;
    const auto Digit = [](char C) { return std::isdigit(static_cast<unsigned char>(C)) != 0; };
    while (I < A.size() && J < B.size()) {
        if (Digit(A[I]) && Digit(B[J])) {
            const std::size_t EndA = A.find_first_not_of("0123456789", I);
            const std::size_t EndB = B.find_first_not_of("0123456789", J);
            const std::string NA = A.substr(I, EndA - I), NB = B.substr(J, EndB - J);
            const auto Value = [](const std::string& N) {
                return N.substr(std::min(N.find_first_not_of('0'), N.size()));
            };
            const std::string VA = Value(NA), VB = Value(NB);
            if (VA.size() != VB.size()) return VA.size() < VB.size();
            if (VA != VB) return VA < VB;
            I = EndA == std::string::npos ? A.size() : EndA;
            J = EndB == std::string::npos ? B.size() : EndB;
        } else {
            if (A[I] != B[J]) return A[I] < B[J];
            ++I;
            ++J;
        }
    }
    return A.size() - I < B.size() - J || (A.size() - I == B.size() - J && A < B);
}

} // namespace

std::string ComPortMap::DevicePath(const std::string& PortName) {
    const std::string Wanted = Upper(Trim(PortName));
    std::vector<char> Map;
    if (ReadWholeFile(PathToUtf8(Folder.File(COM_PORTS_FILE)), Map) == ReadStatus::Ok) {
        // An editor may put a byte-order mark in front, and end lines with CR, LF or CR LF.
        LineReader Lines(SkipBom(std::string_view(Map.data(), Map.size())));
        while (const auto Line = Lines.Next()) {
            const auto Eq = Line->find('=');
            if (Eq == std::string_view::npos) continue;
            if (Upper(Trim(Line->substr(0, Eq))) == Wanted) return Trim(Line->substr(Eq + 1));
        }
    }
    const int N = ComNumber(PortName);
    if (N <= 0 || !ListSystemPorts) return {};
    std::vector<std::string> Ports = ListSystemPorts();
    // Where the system names its ports COMn itself (Windows), COMn is that port or none.
    if (std::any_of(Ports.begin(), Ports.end(), [](const std::string& P) { return ComNumber(P) > 0; })) {
        const auto It = std::find_if(Ports.begin(), Ports.end(),
                                     [&](const std::string& P) { return Upper(P) == Wanted; });
        return It == Ports.end() ? std::string() : *It;
    }
    std::sort(Ports.begin(), Ports.end(), NameBefore);
    return static_cast<std::size_t>(N) <= Ports.size() ? Ports[N - 1] : std::string();
}

} // namespace vortan
