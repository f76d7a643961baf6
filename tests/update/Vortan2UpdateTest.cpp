// The box firmware update against a scripted bootloader (exact bytes, every failure) and
// against the simulated box (the firmware really replaced).
#include "base/WordCode.h"
#include "support/BoxLink.h"
#include "support/SimRig.h"
#include "update/UVortan2Update.h"

#include <algorithm>
#include <deque>
#include <gtest/gtest.h>
#include <vector>

namespace vortan {
namespace {

// Stands in for the update window. Status texts pile up in Steps, while Max and Pos hold just the
// last value reported, with -1 meaning that none came. CancelRequested answers false, so no run
// here ends by cancelling.
struct Recorder final : Progress {
    std::vector<std::string> Steps;
    int32_t Max = -1;
    int32_t Pos = -1;
    void Status(const std::string& Text, bool) override { Steps.push_back(Text); }
    void Range(int32_t, int32_t M) override { Max = M; }
    void Position(int32_t P) override { Pos = P; }
    void ProcessEvents() override {}
    bool CancelRequested() override { return false; }
};

// An image whose bytes are their address's low byte, up to Stop.
void FillImage(MemImage& Mem, int32_t Stop) {
    // Clearing first removes what an earlier fill left above Stop. Stop is the last address
    // written, not a count: 255 gives 256 bytes.
    Mem.ClearMem();
    for (int32_t A = 0; A <= Stop; ++A)
        Mem.WriteByte(A, A & 0xFF);
}

// Commands of the conversation, without the word data.
std::vector<uint8_t> Commands(const std::vector<uint8_t>& Sent) {
    // Reduces the raw byte stream to its command bytes, so that an expected conversation can be
    // listed without hundreds of data bytes.
    std::vector<uint8_t> Out;
    for (std::size_t I = 0; I < Sent.size(); ++I) {
        // A marker is followed by one data byte, which is skipped with it: its value could equal a
        // command code and would then be listed as one.
        if (Sent[I] == WORD_MARK_LOW || Sent[I] == WORD_MARK_HIGH)
            ++I;
        else
            Out.push_back(Sent[I]);
    }
    return Out;
}

// A bootloader that answers from queues: 241 -> 10, 242 -> PageUnits, 247 and 248 from their lists.
struct ScriptedBootloader {
    test::BoxLink L;
    // One entry per erase command, used from the front. A negative entry means silence, and an
    // empty queue acknowledges, so a test lists replies only up to the last one that matters.
    std::deque<int> EraseReplies;
    std::deque<int> PageReplies;
    // The page size as the bootloader reports it, in units of 16 words: 8 units are 128 words or
    // 256 bytes. A negative value leaves the question unanswered.
    int PageUnits = 8;
    // False silences the bootloader query alone; the other commands would still be answered.
    bool Present = true;
    MemImage Mem;
    Recorder Rec;

    ScriptedBootloader() {
        // The rule reads the fields through this at the moment a byte arrives, so a test may set
        // PageUnits, Present and the queues after construction. The object must stay where it was
        // built, as a copy's rule would still point to the first one.
        L.Box.OnByte = [this](uint8_t B) -> std::vector<uint8_t> {
            auto Next = [](std::deque<int>& Q) -> std::vector<uint8_t> {
                if (Q.empty()) return {BOX_ACK};
                const int R = Q.front();
                Q.pop_front();
                // No reply is an empty vector, which differs from a reply of 0: the first leaves
                // the update waiting, the second gives it a wrong answer.
                return R < 0 ? std::vector<uint8_t>{} : std::vector<uint8_t>{static_cast<uint8_t>(R)};
            };
            switch (B) {
            case BL_QUERY:
                return Present ? std::vector<uint8_t>{BOX_BL_PRESENT} : std::vector<uint8_t>{};
            case BL_PAGE_SIZE:
                return PageUnits < 0 ? std::vector<uint8_t>{} : std::vector<uint8_t>{uint8_t(PageUnits)};
            case BL_ERASE:
                return Next(EraseReplies);
            case BL_PROG_PAGE:
                return Next(PageReplies);
            // The remaining bytes, such as 245, BL_START_APP and the word markers, get no reply.
            default:
                return {};
            }
        };
    }
    // Run and Finish each build their own Vortan2Update over the same session, image and recorder.
    // The result code is therefore handed to Finish by the caller and not remembered from the run.
    int32_t Run() {
        Vortan2Update U(*L.Session, Mem, ENGLISH, Rec);
        return U.ProgVortan2();
    }
    UpdateEnd Finish(int32_t Code) {
        Vortan2Update U(*L.Session, Mem, ENGLISH, Rec);
        return U.FinishUpdate(Code);
    }
};

// 256 bytes are 128 words, which fill exactly one page of 8 units, so a single 248 is due.
TEST(Vortan2Update, OnePageOf128WordsCarriesTheImageInTheSharedWordEncoding) {
    ScriptedBootloader B;
    FillImage(B.Mem, 255);
    B.Mem.WriteByte(1, 0x80); // marker 255 for the high half
    ASSERT_EQ(B.Run(), UPDATE_OK);

    // 245 is sent before the erase, again after its reply, and once more ahead of the page data.
    const std::vector<uint8_t> Expected{241, 242, 245, 247, 245, 245, 248};
    EXPECT_EQ(Commands(B.L.Box.Sent), Expected);
    // Every word is one 4-byte write.
    const auto Words = std::count_if(B.L.Box.Writes.begin(), B.L.Box.Writes.end(),
                                     [](const auto& W) { return W.size() == 4 && W[0] >= 254; });
    // Counting by size and leading marker keeps the one-byte commands out. 128 also shows that no
    // word was split over two writes or sent twice.
    EXPECT_EQ(Words, 128);
    const auto First = std::find_if(B.L.Box.Writes.begin(), B.L.Box.Writes.end(),
                                    [](const auto& W) { return W.size() == 4; });
    ASSERT_NE(First, B.L.Box.Writes.end());
    // Byte 0 is 0x00 from the fill and byte 1 was set to 0x80, so the first word covers both
    // markers, each followed by its masked byte.
    const std::vector<uint8_t> Word0{254, WORD_MASK_LOW, 255, WORD_MASK_HIGH};
    EXPECT_EQ(*First, Word0);
    // The progress range ends at the last address, 255, and not at the byte count of 256.
    EXPECT_EQ(B.Rec.Max, 255);
    EXPECT_EQ(B.Rec.Steps.back(), "Programing finished");
}

// One conversation: what the bootloader answers, and the code, the end and the commands that must
// follow from it.
struct Scenario {
    const char* Name;
    int PageUnits;
    std::vector<int> Erase; // -1 = no reply
    std::vector<int> Pages;
    bool Present;
    int32_t Code;
    UpdateEnd End;
    std::vector<uint8_t> Commands; // ... and then 246 unless the box stays in its bootloader
};

// Empty fixture that only carries the Scenario parameter.
class Conversation : public ::testing::TestWithParam<Scenario> {};

// 600 bytes in pages of 16 words (32 bytes) would be 19 pages; the scenarios stop earlier or
// use pages of 256 bytes (3 pages).
TEST_P(Conversation, EndsWithItsCodeAfterExactlyTheseCommands) {
    const Scenario& S = GetParam();
    ScriptedBootloader B;
    B.PageUnits = S.PageUnits;
    B.Present = S.Present;
    B.EraseReplies.assign(S.Erase.begin(), S.Erase.end());
    B.PageReplies.assign(S.Pages.begin(), S.Pages.end());
    // Addresses 0 to 600 are 601 bytes. In pages of 256 bytes they take three: 0 to 255, 256 to
    // 511, and a last one that the image fills only up to 600.
    FillImage(B.Mem, 600);
    const int32_t Code = B.Run();
    EXPECT_EQ(Code, S.Code);
    // Finish follows failed runs too, because the code alone decides whether the application may
    // be started. It must come before the commands are compared, so that a start command sent
    // against the rule shows up in the list.
    EXPECT_EQ(B.Finish(Code), S.End);
    std::vector<uint8_t> Expected = S.Commands;
    if (S.End != UpdateEnd::StaysInBootloader) Expected.push_back(BL_START_APP);
    EXPECT_EQ(Commands(B.L.Box.Sent), Expected);
}

// The rows fix two rules. An erase without an acknowledgement is repeated once, whether the reply
// was 0 or missing, while a page is not repeated: with replies 6 and 21 the second 248 is the last
// and the third page is never sent. And the box stays in its bootloader once an erase was tried
// and the update failed. Failures before that, with no page size or no answer to two queries,
// leave the old firmware untouched, so it is started again.
INSTANTIATE_TEST_SUITE_P(Bootloader, Conversation,
                         ::testing::Values(Scenario{"EraseAnsweredZeroThenAck",
                                                    8,
                                                    {0, 6},
                                                    {},
                                                    true,
                                                    UPDATE_OK,
                                                    UpdateEnd::AppStarted,
                                                    {241, 242, 245, 247, 245, 247, 245, 245, 248, 248, 248}},
                                           Scenario{"EraseAnsweredNothingThenAck",
                                                    8,
                                                    {-1, 6},
                                                    {},
                                                    true,
                                                    UPDATE_OK,
                                                    UpdateEnd::AppStarted,
                                                    {241, 242, 245, 247, 245, 247, 245, 245, 248, 248, 248}},
                                           Scenario{"EraseFailsTwice",
                                                    8,
                                                    {0, 21},
                                                    {},
                                                    true,
                                                    UPDATE_ERASE_FAILED,
                                                    UpdateEnd::StaysInBootloader,
                                                    {241, 242, 245, 247, 245, 247, 245}},
                                           Scenario{"SecondPageRefused",
                                                    8,
                                                    {},
                                                    {6, 21},
                                                    true,
                                                    UPDATE_PROG_FAILED,
                                                    UpdateEnd::StaysInBootloader,
                                                    {241, 242, 245, 247, 245, 245, 248, 248}},
                                           Scenario{"PageUnanswered",
                                                    8,
                                                    {},
                                                    {-1},
                                                    true,
                                                    UPDATE_PROG_FAILED,
                                                    UpdateEnd::StaysInBootloader,
                                                    {241, 242, 245, 247, 245, 245, 248}},
                                           Scenario{"PageSizeZeroErasesNothing",
                                                    0,
                                                    {},
                                                    {},
                                                    true,
                                                    UPDATE_NO_PAGE_SIZE,
                                                    UpdateEnd::AppStarted,
                                                    {241, 242}},
                                           Scenario{"PageSizeUnansweredErasesNothing",
                                                    -1,
                                                    {},
                                                    {},
                                                    true,
                                                    UPDATE_NO_PAGE_SIZE,
                                                    UpdateEnd::AppStarted,
                                                    {241, 242}},
                                           Scenario{"NoBootloaderAsksTwice",
                                                    8,
                                                    {},
                                                    {},
                                                    false,
                                                    UPDATE_NO_BOOTLOADER,
                                                    UpdateEnd::AppStarted,
                                                    {241, 241}}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// A reply of 21 is the one refusal. Silence, 0 and 6 all count as started, so a box that leaves
// its bootloader without answering is not reported as a failure.
TEST(Vortan2Update, StartAppFailsOnlyOnNak) {
    struct Case {
        int Reply; // -1 = none
        bool Started;
    };
    for (const Case C : {Case{21, false}, Case{0, true}, Case{6, true}, Case{-1, true}}) {
        // A new link for each reply keeps Sent down to this case's bytes.
        test::BoxLink L;
        L.Box.OnByte = [&](uint8_t B) {
            return B == BL_START_APP && C.Reply >= 0 ? std::vector<uint8_t>{uint8_t(C.Reply)}
                                                     : std::vector<uint8_t>{};
        };
        MemImage Mem;
        Recorder Rec;
        Vortan2Update U(*L.Session, Mem, DEUTSCH, Rec);
        EXPECT_EQ(U.StartApp(), C.Started) << "reply " << C.Reply;
        // One byte in total: StartApp does not repeat the command, even when refused or
        // unanswered.
        EXPECT_EQ(L.Box.Sent, std::vector<uint8_t>{BL_START_APP});
    }
}

TEST(Vortan2Update, ResultTextsInBothLanguages) {
    EXPECT_EQ(UpdateResultText(UPDATE_ERASE_FAILED, ENGLISH), "Error during erase memory");
    EXPECT_EQ(UpdateResultText(UPDATE_PROG_FAILED, DEUTSCH), "Fehler bei der Programmierung des VORTAN");
    EXPECT_EQ(UpdateResultText(UPDATE_NO_BOOTLOADER, ENGLISH), "no contact to Vortan. Turn on Vortan");
    // Only the difference between the languages is fixed here, not the wording.
    EXPECT_NE(UpdateResultText(UPDATE_NO_PAGE_SIZE, DEUTSCH), UpdateResultText(UPDATE_NO_PAGE_SIZE, ENGLISH));
    // Success has no text of its own, so an empty string means there is nothing to report.
    EXPECT_EQ(UpdateResultText(UPDATE_OK, ENGLISH), "");
    EXPECT_EQ(UpdateIncompleteText(ENGLISH),
              "Update incomplete: the VORTAN stays in its boot loader – run the update again");
}

// The whole path in the order the program needs: enter the bootloader, confirm it, write the
// pages, start the application, then shake hands again. The ASSERTs stop at the first failed step,
// since the later ones would prove nothing.
TEST(Vortan2Update, SimulatedBoxRunsTheNewFirmwareWithItsVersion) {
    test::SimRig Box;
    sim::SimLink& Link = Box.Link;
    Settings& S = Box.S;
    Progrout& P = Box.P;
    LinkSession Session(P);

    // Firmware of 1000 bytes with a type-7 descriptor naming version 31.
    MemImage Mem;
    FillImage(Mem, 999);
    // These 18 bytes replace the fill from 0x200 to 0x211, which puts the version, 31, at 0x20B.
    // The image still ends at address 999.
    const int32_t Desc[] = {0, 0, 3, 10, 16, 4, 0, 0, 0xA5, 0x55, 0x07, 31, 25, 0xFF, 0xC8, 0xFF, 'N', 0};
    for (int32_t I = 0; I < int32_t(std::size(Desc)); ++I)
        Mem.WriteByte(0x200 + I, Desc[I]);

    P.BootloaderStarten();
    Recorder Rec;
    Vortan2Update U(Session, Mem, DEUTSCH, Rec);
    ASSERT_TRUE(U.BL_Online());
    ASSERT_EQ(U.ProgVortan2(), UPDATE_OK);
    ASSERT_TRUE(U.StartApp());

    const auto& Flash = Link.Box().Bootloader().Flash();
    // 1000 bytes are rounded up to four pages, so addresses 1000 to 1023 are compared as well: the
    // rest of the last page must carry what the image holds there.
    for (int32_t A = 0; A < 1024; ++A) // four whole pages of 256 bytes
        ASSERT_EQ(Flash[std::size_t(A)], Mem.ByteAt(A)) << "address " << A;
    // The first byte after the fourth page is still blank, so no fifth page was written.
    EXPECT_EQ(Flash[1024], 0xFF);
    EXPECT_EQ(Link.Box().Bootloader().PagesProgrammed(), 4);
    ASSERT_TRUE(P.TestProgrammerReady());
    // A box still in its bootloader would answer the handshake with VORTAN_BL, so this type shows
    // that the new firmware is running.
    EXPECT_EQ(S.ProgrTyp, VORTAN_ID);
    EXPECT_EQ(S.PgVers, 31);
}

} // namespace
} // namespace vortan
