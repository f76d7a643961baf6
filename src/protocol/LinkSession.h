#pragma once
// One conversation with the box. A session takes the link, opens it and closes it again on
// every path. The link has one owner at a time: a session asked for while another one holds
// the link gets nothing (it is neither queued nor nested), and nothing is opened or sent.

#include "protocol/Progrout.h"

namespace vortan {

// What happens to the target's reset line once a command is done. A board held in reset does
// not run, so a command that lets it go says so, and the next look at the box does the same.
enum class TargetAfterRun { Keep, Release };

class LinkSession {
  public:
    enum class Identify { No, Yes };

    // Takes and opens the link; with Identify::Yes also shakes hands with the box.
    explicit LinkSession(Progrout& Prog, Identify Id = Identify::No);
    ~LinkSession();
    LinkSession(const LinkSession&) = delete;
    LinkSession& operator=(const LinkSession&) = delete;

    // False: another session holds the link.
    bool Owned() const { return Owner; }
    // Owned, and the box answered the handshake when one was asked for.
    bool Ready() const { return Owner && BoxAnswered; }
    // A handshake on the session's link; false without the link or without an answer.
    bool IdentifyBox();
    // A fresh start of a step on the session's own device (ComRt::ReopenCom): a box that
    // vanished is not replaced by whatever answers to the port's name next.
    void Reopen();
    // The session's device went away: its box vanished.
    bool Vanished() const { return Owner && Com.LinkLost(); }

    Progrout& Prog;
    ComRt& Com;
    // What the command's frame does to the target at the end; the work may change it (a
    // cancelled run, a choice made in the run's window).
    TargetAfterRun Target = TargetAfterRun::Keep;

  private:
    bool Owner = false;
    bool BoxAnswered = true;
};

} // namespace vortan
