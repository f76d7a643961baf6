#include "formats/ScrambleKey.h"

namespace vortan {

KeyTable BuildKeyTable() {
    KeyTable Key{};
    Key[0] = KEY_SEED;
    for (std::size_t I = 1; I < KEY_TABLE_SIZE; ++I) {
        // Unsigned arithmetic gives the two's-complement wrap without signed overflow.
        const uint32_t Next = static_cast<uint32_t>(I) +
                              static_cast<uint32_t>(Key[I - 1]) * static_cast<uint32_t>(KEY_MULTIPLIER) +
                              static_cast<uint32_t>(KEY_ADDEND);
        Key[I] = static_cast<int32_t>(Next) % KEY_MODULUS;
    }
    for (int32_t& Entry : Key)
        Entry &= KEY_MASK;
    return Key;
}

} // namespace vortan
