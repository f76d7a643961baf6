#pragma once
// The conversation with the box's own bootloader that replaces the box's firmware: erase the
// application memory, write the memory image page by page, start the new application.
// Runs on a link that the caller has opened; reports steps and progress through Progress.

#include "base/Progress.h"
#include "image/MemRout.h"
#include "protocol/LinkSession.h"

#include <cstdint>
#include <string>

namespace vortan {

// Result codes of ProgVortan2.
inline constexpr int32_t UPDATE_OK = 0;
inline constexpr int32_t UPDATE_NO_BOOTLOADER = 1;
inline constexpr int32_t UPDATE_ERASE_FAILED = 2;
inline constexpr int32_t UPDATE_PROG_FAILED = 3;
// The bootloader named no page size; nothing was erased or written.
inline constexpr int32_t UPDATE_NO_PAGE_SIZE = 4;
// The image holds no byte, or bytes outside the box's application area; nothing was erased.
inline constexpr int32_t UPDATE_NO_FIRMWARE = 5;
// No update ran (no file chosen, or it did not load).
inline constexpr int32_t UPDATE_NOT_RUN = -1;

// How an update left the box.
enum class UpdateEnd {
    AppStarted,        // 246 sent and not refused
    AppRefused,        // 246 answered with 21
    StaysInBootloader, // erasing had begun and the update did not complete: no 246
    AppSilent,         // 246 not refused, but the new firmware answers no handshake
};

// The box's application area: its ATmega128 keeps the bootloader in the top 8 KiB.
inline constexpr int32_t BOX_APP_SIZE = 120 * 1024;

// Bootloader commands on the box link.
inline constexpr int32_t BL_QUERY = 241;
inline constexpr int32_t BL_PAGE_SIZE = 242;
inline constexpr int32_t BL_POINTER_RESET = 245;
inline constexpr int32_t BL_START_APP = 246;
inline constexpr int32_t BL_ERASE = 247;
inline constexpr int32_t BL_PROG_PAGE = 248;

// The message for a result code above 0, in the language given (English for 2).
std::string UpdateResultText(int32_t Code, int32_t Language);
// The message for an update that leaves the box in its bootloader.
std::string UpdateIncompleteText(int32_t Language);
// The message for new firmware that was started and does not answer.
std::string UpdateSilentText(int32_t Language);

class Vortan2Update {
  public:
    Vortan2Update(LinkSession& Link, const MemImage& Mem, int32_t Language, Progress& Show)
        : Com(Link.Com), Mem(Mem), Language(Language), Show(Show) {}

    bool BL_Online();
    // Page size in words; 0 when the bootloader gave none.
    int32_t GetPageSize();
    void ClearAvrProgPointer();
    bool EraseApplikation();
    // Sends PS + 1 words from AktAdr on.
    void SendPageData(int32_t PS);
    bool ProgApplikation();
    bool StartApp();
    // The end of an update that gave Code (UPDATE_NOT_RUN when none ran): the application is
    // started unless erasing had begun and the update did not complete, because half-written
    // firmware must not run; the box then stays in its bootloader for another attempt.
    UpdateEnd FinishUpdate(int32_t Code);
    // The whole update; one of the result codes above.
    int32_t ProgVortan2();

    // Image address of the next byte to send.
    int32_t AktAdr = 0;

  private:
    void SendWord(int32_t X1, int32_t X2);
    void Step(const char* German, const char* English);

    ComRt& Com;
    const MemImage& Mem;
    int32_t Language;
    Progress& Show;
};

} // namespace vortan
