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

// How a window shortens a long path for a label: a path of up to Limit characters stands as it
// is; a longer one keeps its first 10 characters, then Middle, then its last Tail characters.
struct PathCut {
    int Limit;
    const char* Middle;
    int Tail;
};
inline constexpr PathCut MAIN_PATH_CUT{30, "...", 31};

QString ShortFileName(const QString& Name, const PathCut& Cut = MAIN_PATH_CUT);

// Sets the visible text of a menu, menu item, label, button or window, found by objectName.
void SetCaption(QObject& Root, const QString& Name, const QString& Text);

} // namespace vortan
