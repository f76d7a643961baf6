#pragma once
// Answers the dialogs seam from a script and records everything that was shown.
// A question without a scripted answer is answered No, a file dialog without one is cancelled.

#include "QStringPrinter.h"
#include "ui/Dialogs.h"

#include <deque>
#include <optional>
#include <vector>

namespace vortan {

class ScriptedDialogs final : public Dialogs {
  public:
    enum class Kind { Message, Question, OpenFile, SaveFile };
    struct Shown {
        Kind What;
        MsgIcon Icon; // messages only
        QString Text; // message or question text, start folder of a file dialog
    };

    void Message(QWidget* Parent, MsgIcon Icon, const QString& Text) override;
    bool Question(QWidget* Parent, const QString& Text) override;
    std::optional<QString> OpenFileName(QWidget* Parent, const QString& Dir, const QString& Filter) override;
    std::optional<QString> SaveFileName(QWidget* Parent, const QString& Dir, const QString& Filter) override;

    std::deque<bool> Answers;
    std::deque<std::optional<QString>> Files;
    std::vector<Shown> Log;

  private:
    std::optional<QString> NextFile(Kind What, const QString& Dir);
};

} // namespace vortan
