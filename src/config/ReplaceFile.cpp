#include "config/ReplaceFile.h"

#include <cstdio>
#include <memory>
#include <system_error>

#if !defined(_WIN32)
#include <unistd.h>
#endif

namespace vortan {
namespace {

bool WriteFileDurably(const std::filesystem::path& Path, std::string_view Content) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> F(std::fopen(Path.string().c_str(), "wb"), &std::fclose);
    if (!F) return false;
    bool Ok = std::fwrite(Content.data(), 1, Content.size(), F.get()) == Content.size();
    Ok = Ok && std::fflush(F.get()) == 0;
#if !defined(_WIN32)
    Ok = Ok && ::fsync(::fileno(F.get())) == 0;
#endif
    return std::fclose(F.release()) == 0 && Ok;
}

} // namespace

bool ReplaceFile(const std::filesystem::path& Path, std::string_view Content) {
    std::filesystem::path Temp = Path;
    Temp += ".tmp";
    std::error_code Ec;
    if (!WriteFileDurably(Temp, Content)) {
        std::filesystem::remove(Temp, Ec);
        return false;
    }
    std::filesystem::rename(Temp, Path, Ec);
    if (Ec) {
        std::filesystem::remove(Temp, Ec);
        return false;
    }
    return true;
}

} // namespace vortan
