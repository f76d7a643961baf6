#include "config/LangText.h"

#include "config/CoTypVar.h"

namespace vortan {

std::string LKorr(std::span<const TextPair> Table, Untranslated Rule, int32_t Language, std::string_view S) {
    if (Language == DEUTSCH) return std::string(S);
    if (Language == ENGLISH) {
        for (const TextPair& P : Table)
            if (P.German == S) return std::string(P.English);
    }
    return Rule == Untranslated::KeepGerman ? std::string(S) : std::string("Text missing");
}

} // namespace vortan
