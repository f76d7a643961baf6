#pragma once
// The main window as every feature sees it: the application state, the dialogs, the status
// line and the panel, the language, the slot list, and the menu tree into which each feature
// hangs its own items. Features know this interface, never the main window itself.

#include "session/AppState.h"
#include "ui/Dialogs.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <string>

class QAction;
class QWidget;

namespace vortan {

class LinkSession;

// The port menu's items SER1 .. SER10.
inline constexpr int PORT_ITEM_COUNT = 10;

// One item that a feature adds to the menu tree.
struct MenuItemDesc {
    const char* Menu;    // objectName of the menu; empty: the menu bar itself
    const char* Name;    // objectName of the item; may be empty for a separator
    const char* German;  // caption in German
    const char* English; // caption in English
    bool ServiceOnly = false;
    const char* Before = nullptr; // objectName of the item (or menu) it goes before; null: the end
    bool Separator = false;
};

class Shell {
  public:
    virtual ~Shell() = default;

    virtual AppState& State() = 0;
    virtual Dialogs& Dlg() = 0;
    // The parent of the features' message boxes.
    virtual QWidget* Window() = 0;

    virtual void SetStatus(const QString& Text) = 0;
    virtual QString Status() const = 0;
    virtual void RefreshInfo() = 0;
    // Applies the main window's texts in Lang, the added items' captions among them.
    virtual void SetLanguage(int32_t Lang) = 0;
    // The main window's message translation; untranslated texts stay German.
    virtual QString LKorr(const std::string& German) const = 0;

    // Reads the slot list on a freshly opened link of the session into the transfer items.
    virtual void ReloadSlotList(LinkSession& Link) = 0;

    // Adds an item; its handler runs only while the application is not busy.
    virtual QAction* AddMenuItem(const MenuItemDesc& Item, std::function<void()> Handler) = 0;
    // Connects a handler, with the same guard, to an item of the main window's own design,
    // found by its objectName.
    virtual void OnMenuItem(const QString& Name, std::function<void()> Handler) = 0;

    // Busy while a command talks to the box: the activation leaves the link alone and every
    // menu command is refused without a word.
    virtual bool Busy() const = 0;
    virtual void SetBusy(bool On) = 0;
};

} // namespace vortan
