#pragma once
// Caption tables of the windows: each entry names a control by its objectName and gives its
// German and English text. A window's SetLanguage applies its table with SetCaptions.

#include <cstdint>
#include <span>

class QObject;
class QString;

namespace vortan {

struct CaptionText {
    const char* Name; // objectName of the control; the window's own name sets its title
    const char* German;
    const char* English;
};

// Language 1 sets the German texts, 2 the English ones, anything else changes nothing.
// Controls that do not exist (yet) under Root are skipped.
void SetCaptions(QObject& Root, std::span<const CaptionText> Table, int32_t Language);

// A file name for a label: long paths keep their first 10 and their last 31 characters.
QString ShortFileName(const QString& Name);

// Sets the visible text of a menu, menu item, label, button or window, found by objectName.
void SetCaption(QObject& Root, const QString& Name, const QString& Text);

} // namespace vortan
