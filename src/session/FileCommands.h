#pragma once
// What the file commands of the main window do to the image and the settings once the user
// has chosen a path. Each returns an empty text on success, otherwise the message for the user.

#include "session/AppState.h"

#include <string>

namespace vortan {

// Paths are kept as short strings; a longer one is refused rather than cut to another name.
inline constexpr std::size_t MAX_PATH_LEN = 255;

// Makes Path the current file and restores what the association file remembers for it: format,
// processor and fuses (PartFrom says whether it did). A note for the user when the file's record
// could not be used.
std::string TakeObjectFile(AppState& A, const std::string& Path);
// Loads the current file in the current format. Once it has loaded, a descriptor that names a
// processor sets processor and fuses over what the settings or the association file said, and
// PartFrom says so.
std::string LoadObjectFile(AppState& A);
// Both, with the path length checked first: the load's message, and the association's note.
struct OpenedFile {
    std::string Error;
    std::string Note;
};
OpenedFile OpenObjectFile(AppState& A, const std::string& Path);
// The user's processor for the current file, where the file's descriptor names none: it is
// remembered in the association file and PartFrom says so. Refused (an empty text is success)
// when the descriptor names the processor or the code has no catalogue row; a note when the
// choice holds but could not be remembered.
std::string ChooseProcessor(AppState& A, int32_t Code);
// Lays the file over the image; the current file and format stay.
std::string AddObjectFile(AppState& A, const std::string& Path);
// Writes the image to Path and, once that succeeded, makes it the current file; the start
// folder stays.
std::string SaveObjectFile(AppState& A, const std::string& Path);
// Takes file, format, processor and fuses of quick-list entry N (1..20) and loads the file.
std::string LoadQuickFile(AppState& A, int N);
void ClearQuickList(Settings& S);

} // namespace vortan
