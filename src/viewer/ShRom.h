#pragma once
// The viewer's dumps of the box's memories: target flash, box RAM and one sector of the box's
// storage flash. Each reads on a link that the caller's session holds and the box has answered.

#include "base/Progress.h"
#include "protocol/LinkSession.h"
#include "viewer/DumpText.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace vortan {

struct BoxDump {
    DumpLines Text;
    // The (German) error message; empty when the dump ran to its end.
    std::string Error;
    // False when nothing was read and the old text stays.
    bool Replaced = true;
    // The user stopped the dump; the old text stays.
    bool Cancelled = false;
};

// A dump nobody watches: no events run, never cancelled.
Progress& Unwatched();

// Each dump stops at the first byte the box does not send, with "Keine Daten erhalten" and the
// lines already written. Each reports its bytes on P and lets events run after every line; a
// cancel seen there ends it with "Einlesen abgebrochen" and leaves the old text, since a part of
// a dump shown as the dump would pass for the whole.
// A start outside what exists is refused before anything is sent, and the old text stays.
// 16 lines of target flash from Adr of a part with FlashBytes of flash (0: unknown, then the
// image's 16 MiB bound); lines read from another place than asked are dropped, with "Adresse im
// AVR nicht bestätigt". A target outside programming mode gives its blank lines and "Keine
// Verbindung um AVR-Prozessor"; lines of nothing but 00 carry the hint of a locked target.
BoxDump ShowRom(LinkSession& Link, int32_t Adr, int32_t FlashBytes, Progress& P = Unwatched());
// 16 lines of box RAM from Adr; Adr ends after the last byte read.
BoxDump ShowRam(LinkSession& Link, int32_t& Adr, Progress& P = Unwatched());
// The whole storage sector Sector (0..15) in 1024 lines.
BoxDump ShowFlash(LinkSession& Link, int32_t Sector, Progress& P = Unwatched());

// The dumps' messages in the language given, for the command line; the viewer is German only.
std::string ShRomLKorr(int32_t Language, std::string_view German);

} // namespace vortan
