/*
 * Every dialog call is first written to Log and only then answered, so the log shows the order of
 * dialogs even where the script had no answer. Answers and Files are separate queues, each used up
 * from the front.
 */
#include "ScriptedDialogs.h"

namespace vortan {

void ScriptedDialogs::Message(QWidget*, MsgIcon Icon, const QString& Text) {
    Log.push_back({Kind::Message, Icon, Text});
}

bool ScriptedDialogs::Question(QWidget*, const QString& Text) {
    Log.push_back({Kind::Question, MsgIcon::None, Text});
    if (Answers.empty()) return false;
    const bool Yes = Answers.front();
    Answers.pop_front();
    return Yes;
}

std::optional<QString> ScriptedDialogs::OpenFileName(QWidget*, const QString& Dir, const QString&) {
    return NextFile(Kind::OpenFile, Dir);
}

std::optional<QString> ScriptedDialogs::SaveFileName(QWidget*, const QString& Dir, const QString&) {
    return NextFile(Kind::SaveFile, Dir);
}

std::optional<QString> ScriptedDialogs::NextFile(Kind What, const QString& Dir) {
    Log.push_back({What, MsgIcon::None, Dir});
    if (Files.empty()) return std::nullopt;
    // A scripted nullopt is taken off the queue and cancels the dialog, just as an empty queue
    // does.
    std::optional<QString> Path = Files.front();
    Files.pop_front();
    return Path;
}

} // namespace vortan
