#include "protocol/LinkSession.h"

namespace vortan {

LinkSession::LinkSession(Progrout& Prog, Identify Id) : Prog(Prog), Com(Prog.Com) {
    if (Prog.LinkHeld) return;
    Prog.LinkHeld = true;
    Owner = true;
    Com.OpenCom(Prog.S.AktPort, Prog.S.Baud);
    if (Id == Identify::Yes) BoxAnswered = Prog.TestProgrammerReady();
}

LinkSession::~LinkSession() {
    if (!Owner) return;
    Com.CloseCom();
    Prog.LinkHeld = false;
}

bool LinkSession::IdentifyBox() {
    BoxAnswered = Owner && Prog.TestProgrammerReady();
    return BoxAnswered;
}

void LinkSession::Reopen() {
    if (Owner) Com.ReopenCom();
}

} // namespace vortan
