#pragma once
// The dialogs every window shows: message boxes, Yes/No questions and the file dialogs.
// Windows reach them only through this interface, so tests can answer them.

#include <QString>
#include <optional>

class QWidget;

namespace vortan {

enum class MsgIcon { None, Information, Warning, Error };

class Dialogs {
  public:
    virtual ~Dialogs() = default;
    // A message with the given icon and an OK button.
    virtual void Message(QWidget* Parent, MsgIcon Icon, const QString& Text) = 0;
    // A confirmation with Yes and No; true on Yes.
    virtual bool Question(QWidget* Parent, const QString& Text) = 0;
    // The chosen path, or nothing when the user cancelled.
    virtual std::optional<QString> OpenFileName(QWidget* Parent, const QString& Dir,
                                                const QString& Filter) = 0;
    virtual std::optional<QString> SaveFileName(QWidget* Parent, const QString& Dir,
                                                const QString& Filter) = 0;
};

// QMessageBox and QFileDialog.
class QtDialogs final : public Dialogs {
  public:
    void Message(QWidget* Parent, MsgIcon Icon, const QString& Text) override;
    bool Question(QWidget* Parent, const QString& Text) override;
    std::optional<QString> OpenFileName(QWidget* Parent, const QString& Dir, const QString& Filter) override;
    std::optional<QString> SaveFileName(QWidget* Parent, const QString& Dir, const QString& Filter) override;
};

} // namespace vortan
