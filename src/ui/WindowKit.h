#pragma once
// What the windows share besides dialogs and captions: the busy cursor, widgets created with
// their objectName, the colours of a status line, one progress adapter for a bar and its
// status line, and the dialog that runs a conversation with the box.

#include "base/Progress.h"

#include <QDialog>
#include <QString>
#include <functional>
#include <string>

class QLabel;
class QProgressBar;
class QPushButton;

namespace vortan {

// Delivers what is pending now with the user's input dropped: clicks, keys, the close box. A run
// calls it at its end while it still counts as running, so that input which arrived while the
// run let no events through is never carried out after it.
void DropPendingInput();

// The hourglass while the box works.
struct BusyCursor {
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

// A child widget of Parent that carries its name, so that tests and people find it.
template <typename W> W* Named(QWidget* Parent, const char* Name) {
    auto* Widget = new W(Parent);
    Widget->setObjectName(QString::fromLatin1(Name));
    return Widget;
}

// A label named Name showing Text (UTF-8).
QLabel* NewLabel(QWidget* Parent, const QString& Name, const char* Text);
// A progress bar named Name, at 0 of 0..100.
QProgressBar* NewBar(QWidget* Parent, const char* Name);
// A push button named Name that Return does not press: only a click starts what it starts.
QPushButton* NewButton(QWidget* Parent, const char* Name);

// Status line colours: button-face background with black text, red text, or a red background.
void InfoPlain(QLabel* L);
void InfoRedText(QLabel* L);
void InfoRedBack(QLabel* L);

// Labels show what files, images and the box say as it stands: a title "<b>..." is not markup.
// No label of the program uses rich text; the program calls this once all its windows exist.
void PlainTextLabels(QWidget& Window);

// A menu item's text for a file name or a slot caption: an '&' shows instead of marking a key.
QString MenuItemText(const std::string& Text);

// Sets the bar, held inside its range (a value beyond it means "at the end").
void SetBar(QProgressBar* Bar, int32_t Pos);

// A bar and its status line as a Progress. Cancel is the window's flag (none: never
// cancelled). An error status goes to OnError when set, otherwise it shows in red.
class BarProgress final : public Progress {
  public:
    BarProgress(QProgressBar* Bar, QLabel* Line, const bool* Cancel = nullptr)
        : Bar(Bar), Line(Line), Cancel(Cancel) {}
    void Status(const std::string& Text, bool IsError) override;
    void Range(int32_t Min, int32_t Max) override;
    void Position(int32_t Pos) override;
    void ProcessEvents() override;
    bool CancelRequested() override { return Cancel != nullptr && *Cancel; }

    std::function<void(const std::string&)> OnError;

  private:
    QProgressBar* Bar;
    QLabel* Line;
    const bool* Cancel;
};

// A window that runs a conversation with the box; it is shown modally. While a run goes only
// its cancel button acts: OK, Escape, the close box and the start button wait for the end.
class RunDialog : public QDialog {
    Q_OBJECT

  public:
    using QDialog::QDialog;
    bool Running() const { return Runs; }
    void done(int Result) override;

  protected:
    // For the scope of one run; input still pending at its end is dropped.
    class Run {
      public:
        explicit Run(RunDialog& W);
        ~Run();
        Run(const Run&) = delete;
        Run& operator=(const Run&) = delete;

      private:
        RunDialog& W;
    };

  private:
    bool Runs = false;
};

} // namespace vortan
