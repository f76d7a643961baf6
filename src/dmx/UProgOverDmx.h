#pragma once
// Fixture programming over DMX: the fixtures of the image's device type are sent into their
// bootloader by a DMX pattern, then the image streams to them through the box's tunnel, page
// by page, throttled only by the fill level of the box's tunnel buffer. Nothing on the line
// answers, so the run cannot tell whether a fixture took the image.

#include "base/Progress.h"
#include "config/CoTypVar.h"
#include "image/MemRout.h"
#include "port/ComRt.h"
#include "protocol/LinkSession.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace vortan {

// What the programming window shows besides the common progress.
class DmxProgress : public Progress {
  public:
    // The box's tunnel buffer in percent; a missing reply arrives as a negative value.
    virtual void BufferLevel(int32_t Percent) = 0;
    // The image was reloaded from disk; its version and size may have changed.
    virtual void ImageLoaded() = 0;
};

// Finished: every page and the start went out and the box was still there; whether a fixture
// took the image nobody on the line can tell.
enum class DmxRunEnd { NotReady, LoadFailed, BufferStuck, BoxSilent, Cancelled, Finished };

// The window's message translation: German in, the text of Language out ("Text missing" for
// an English text that has no entry).
std::string ProgOverDmxLKorr(int32_t Language, std::string_view German);

// Tunnel commands of the fixture bootloaders.
inline constexpr int32_t FBL_CLEAR_POINTER = 245;
inline constexpr int32_t FBL_START_APP = 246;
inline constexpr int32_t FBL_ERASE = 247;
inline constexpr int32_t FBL_PROG_PAGE = 248;
inline constexpr int32_t FBL_VERSION_DONE = 249;

// The wait for an empty tunnel buffer before a page command gives up after this long
// without the level falling; a box whose buffer never drains must not hold the window.
inline constexpr int32_t BUFFER_STUCK_MS = 3000;

class UProgOverDmx {
  public:
    UProgOverDmx(LinkSession& Link, MemImage& Mem, Settings& S)
        : Link(Link), Com(Link.Com), Prog(Link.Prog), Mem(Mem), S(S) {}

    // One run of the start button, from the handshake to the stop pattern; the link is closed
    // at the end on every path. SameVersion sends the version word 255/255, which every
    // fixture bootloader accepts.
    DmxRunEnd Run(bool SameVersion, DmxProgress& P);

    void ClearAvrProgPointer();
    void SendWord(int32_t X1, int32_t X2);
    // False when the box gave no buffer level: the stream must not go on into nothing.
    bool SendPageData(int32_t PS, DmxProgress& P);
    // Waits for the buffer to empty, then programs the page: Finished when the page command
    // went out, BufferStuck when the level did not fall, BoxSilent when the box gave no level.
    DmxRunEnd ProgApplikation(DmxProgress& P);

    // Image address of the next byte to send.
    int32_t AktAdr = 0;

  private:
    DmxRunEnd Stream(bool SameVersion, DmxProgress& P);
    std::string T(std::string_view German) const { return ProgOverDmxLKorr(S.Language, German); }

    LinkSession& Link;
    ComRt& Com;
    Progrout& Prog;
    MemImage& Mem;
    Settings& S;
};

} // namespace vortan
