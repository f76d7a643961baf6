// The main menu's device commands against the in-process simulated box.
#include "programming/ui/DeviceCommands.h"

#include "app/AppFixture.h"
#include "config/Catalogue.h"

#include <QAction>
#include <QLabel>

namespace vortan {
namespace {

class DeviceMenu : public AppFixture {
  protected:
    void SetUp() override {
        BoxPresent = true;
        sim::SimOptions O;
        O.NoDelays = true;
        Start(O);
        Box->Box().ClearReceived();
    }
    DeviceCommands& Cmd() { return *Win->Device; }
    sim::AvrTarget& Target() { return Box->Box().Target(); }
    std::vector<QString> Texts() const {
        std::vector<QString> T;
        for (const auto& S : Dlg.Log)
            T.push_back(S.Text);
        return T;
    }
};

TEST_F(DeviceMenu, ProgramAndCompareRefuseAnImageOfFewerThanTenAddresses) {
    State->Mem.ClearMem();
    State->Mem.WriteByte(9, 0);
    for (QAction* Item : {Cmd().Programmieren2, Cmd().Prfen1}) {
        Dlg.Log.clear();
        Item->trigger();
        EXPECT_EQ(Texts(), std::vector<QString>{"Keine Daten im Puffer --> Daten laden."});
        EXPECT_EQ(Dlg.Log[0].Icon, MsgIcon::Error);
    }
    EXPECT_TRUE(Box->Box().Received().empty());
}

TEST_F(DeviceMenu, EraseOnlyAfterYes) {
    Dlg.Answers = {false};
    Cmd().Prozessorlschen1->trigger();
    EXPECT_EQ(Target().Erases(), 0);
    EXPECT_FALSE(Box->Box().Received().empty()) << "the handshake went out";
    Dlg.Answers = {true};
    Cmd().Prozessorlschen1->trigger();
    EXPECT_EQ(Target().Erases(), 1);
    EXPECT_EQ(Texts(), (std::vector<QString>{"Soll der Prozessor wirklich geloescht werden !?!",
                                             "Soll der Prozessor wirklich geloescht werden !?!",
                                             "AVR-Prozessor ist geloescht !!!"}));
}

TEST_F(DeviceMenu, LockBitsWriteE0InTheInstructionFormOnAnAtmega) {
    State->Set.ProzTyp = ATMEGA32;
    State->Set.Language = ENGLISH;
    Cmd().LockBitssetzten1->trigger();
    ASSERT_FALSE(Target().Instructions().empty());
    EXPECT_EQ(Target().Instructions().back(), (std::array<uint8_t, 4>{0xAC, 0xE0, 0x00, 0xE0}));
    EXPECT_EQ(Texts(), std::vector<QString>{"Lock - bits are set !!!"});
}

TEST_F(DeviceMenu, EraseAndLockOnAnUnknownCodeShowTheRefusalInsteadOfSuccess) {
    State->Set.ProzTyp = 12;
    Dlg.Answers = {true};
    Cmd().Prozessorlschen1->trigger();
    Cmd().LockBitssetzten1->trigger();
    const QString Refusal =
        QStringLiteral("Unbekannter Prozessor-Code 12 --> keine Flash-Größe, nichts an den AVR gesendet !!!");
    EXPECT_EQ(Texts(),
              (std::vector<QString>{"Soll der Prozessor wirklich geloescht werden !?!", Refusal, Refusal}));
    EXPECT_EQ(Dlg.Log.back().Icon, MsgIcon::Error);
    EXPECT_EQ(Target().Erases(), 0);
    EXPECT_EQ(Target().LockBits(), 0xFF);
}

TEST_F(DeviceMenu, PortChoiceKeepsTheNumberAndSaysWhetherTheBoxAnswered) {
    Cmd().SetComPrt(1);
    EXPECT_EQ(Main().StatusMsg->text(), "Bereit");
    BoxPresent = false;
    State->Set.Language = ENGLISH;
    Main().SerItems[2]->trigger();
    EXPECT_EQ(State->Set.AktPort, 3);
    EXPECT_EQ(Main().StatusMsg->text(), "Not Ready");
    EXPECT_TRUE(Dlg.Log.empty());
}

TEST_F(DeviceMenu, ConnectionTestLeavesTheTargetHeldInReset) {
    Cmd().Verbindungprfen1->trigger();
    EXPECT_EQ(Texts(), std::vector<QString>{"Programmer ist bereit"});
    EXPECT_EQ(Dlg.Log[0].Icon, MsgIcon::Information);
    EXPECT_TRUE(Target().InProgMode());
    EXPECT_FALSE(State->Com.CpOpen);

    BoxPresent = false;
    Dlg.Log.clear();
    Cmd().Verbindungprfen1->trigger();
    EXPECT_EQ(Texts(), std::vector<QString>{"Programmer nicht erkannt"});
    EXPECT_EQ(Main().StatusMsg->text(), "Nicht bereit");
}

} // namespace
} // namespace vortan
