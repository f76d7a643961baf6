#pragma once
// The box's command set: handshake and in-system programming, storage and box RAM, DMX,
// tunnel and bootloader start. Each routine sends its bytes and reads its replies on a link
// that the caller's LinkSession holds; none opens or closes the link.

#include "config/Catalogue.h"
#include "config/CoTypVar.h"
#include "port/ComRt.h"

#include <cstdint>
#include <initializer_list>
#include <span>

namespace vortan {

// LED codes of programmer type 162.
inline constexpr uint16_t LEDOFF = 0;
inline constexpr uint16_t RDLED = 1;
inline constexpr uint16_t WRLED = 2;
inline constexpr uint16_t VERLED = 3;
inline constexpr uint16_t LOOKLED = 4;
inline constexpr uint16_t ERRLED = 5;
inline constexpr uint16_t ALLLED = 6;

// Status replies of the box.
inline constexpr int32_t BOX_ACK = 6;
inline constexpr int32_t BOX_NAK = 21;
inline constexpr int32_t BOX_BL_PRESENT = 10;
// Reply to the programming-mode command when the target answered ("S").
inline constexpr int32_t TARGET_IN_PROG_MODE = 0x53;
// Wait for the storage erase and check.
inline constexpr int32_t FLASH_LONG_WAIT = 10000;
// Block writes of the storage flash get this many transmissions.
inline constexpr int32_t FLASH_BLOCK_ATTEMPTS = 5;

class Progrout {
  public:
    Progrout(ComRt& Com, Settings& S) : Com(Com), S(S) {}

    // Handshake and in-system programming.
    bool InitProgrammer();
    bool TestProgrammerReady();
    bool InitProgMode();
    // True when the box shows that the target was let go and that nothing else happened on the way.
    bool ReleaseReset();
    int32_t StopAvr();
    // True when the box confirms with 6.
    bool EraseAvr();
    bool SetAvrAdr(int32_t Adr);
    int32_t ReadAvrByte(int32_t Adr);
    // Target address bytes get no echo: a lost or changed one moves a whole run of reads, and
    // every byte still arrives. Run holds what was read from Adr on; its first bytes that are
    // not blank are read again from a freshly sent address. False when they differ.
    bool AvrRunConfirmed(int32_t Adr, std::span<const uint8_t> Run);
    // The whole of Run read again from a freshly sent address: a byte changed on the line
    // arrives as a good one, and only a second read shows it. False when any byte differs.
    bool AvrRunReadAgain(int32_t Adr, std::span<const uint8_t> Run);
    int32_t ProgAvrByte(int32_t Adr, int32_t Data);
    bool MoveAvrPage(int32_t Adr, TDatAry DA);
    // True when the box confirms the page write with 6.
    bool ProgAvrPage();
    // True when the box confirms the lock write with 6.
    bool ProgAvrLock(int32_t Data);
    // Writes those of the Which bytes that the part has; true when the box confirms every write
    // with 6 (and when there is none to write).
    bool ProgFuseBits(int32_t FE, int32_t FH, int32_t FL, uint8_t Which = ALL_FUSE_BYTES);
    void SetProgLed(uint16_t LED);

    // Storage flash and box RAM.
    // Sector: a slot counted from 0 (slot FlNr is sector FlNr - 1).
    void SendFlashSect(int32_t Sector);
    // True when the box confirms the erase with 6.
    bool ClrFlashSektor();
    bool ResetFlashProg();
    bool WriteVortanByteInFlash(TDatAry DA);
    bool MoveDatInFlashPageAndProg();
    bool ProgFlashPageRest();
    // The box's check of the slot in sector Sector (counted from 0).
    bool TestFlash(int32_t Sector);
    bool ReadByteFromFlash(TDatAry& DA);
    int32_t ReadVortanRam();
    void SetRamAdr(int32_t Adr);
    bool ReadFileListFromVortan();

    // DMX, tunnel and bootloader start.
    void DmxOnOff(bool OnFlg);
    void SetDmxDataByte(int32_t Data, int32_t DmxAdr);
    int32_t GetPgDmxBufferLevel();
    void OpenDmxTunnel();
    void SendByteOverTunnel(int32_t Dat);
    void Send4ByteOverTunnel(int32_t Dat1, int32_t Dat2, int32_t Dat3, int32_t Dat4);
    // GTypNr: device type of the loaded image's descriptor; it addresses the fixtures.
    void StartBlOverDmx(int32_t GTypNr);
    void StopBlOverDmx(int32_t GTypNr);
    void BootloaderStarten();

    // The PC's copies of the box's target address and DMX address; -1 = send it again.
    int32_t AktAdr = -1;
    int32_t AktDmxAdr = -1;

  private:
    friend class LinkSession;

    void SendBytes(std::initializer_list<int32_t> Bytes);
    // A status command: true when the box answers 6.
    bool Status(int32_t Cmd);
    // One DMX frame content: the pattern in channels 1..7, all others 0.
    void SetDmxPattern(int32_t Kind, int32_t GTypNr);
    void ClearDmxChannels();

    ComRt& Com;
    Settings& S;
    // Set while a LinkSession owns the link.
    bool LinkHeld = false;
};

} // namespace vortan
