#pragma once
// What the programming, verify and read-back routines work on, and how a run reports to
// the window that shows it.

#include "base/Progress.h"
#include "config/CoTypVar.h"
#include "config/ProgramFolder.h"
#include "image/MemRout.h"
#include "port/ComRt.h"
#include "protocol/LinkSession.h"

#include <string>

namespace vortan {

// A job exists only while its session holds the link.
struct AvrJob {
    AvrJob(LinkSession& Link, MemImage& Mem, Settings& S, const ProgramFolder& Folder)
        : Link(Link), Com(Link.Com), Prog(Link.Prog), Mem(Mem), S(S), Folder(Folder) {}

    LinkSession& Link;
    ComRt& Com;
    Progrout& Prog;
    MemImage& Mem;
    Settings& S;
    const ProgramFolder& Folder;
    // Cleared when a finished run could not write its history line.
    bool HistoryWritten = true;
};

// The programming window as the run sees it: besides status and progress, the cancel
// button that shows only while the image is written, error boxes and the target data.
class ProgView : public Progress {
  public:
    virtual void ShowCancel(bool Visible) = 0;
    virtual void ErrorBox(const std::string& Text) = 0;
    // A failed reload: the loader's own message, on a red status line.
    virtual void LoadFailed(const std::string& Msg) = 0;
    // The file, processor and image values changed (after a reload).
    virtual void ShowAvrData() = 0;
};

// Highest flash address a run touches: the image's end, but never beyond the part's flash.
int32_t ProgStopAdr(const AvrJob& J);

// A descriptor block that names a processor sets the processor and its fuses; true when it did.
bool TakeDescriptorTarget(Settings& S, const DescriptorValues& D);

// Every target command refuses a processor code that has no flash size in the catalogue, before
// anything reaches the target: empty when ProzTyp has one, otherwise the message naming the code.
std::string UnknownPartRefusal(const Settings& S);

} // namespace vortan
