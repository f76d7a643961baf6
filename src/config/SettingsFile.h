#pragma once
// "DefaultW.dat": the settings kept between runs, and the quick-list update.

#include "config/CoTypVar.h"
#include "config/ProgramFolder.h"

#include <string>
#include <string_view>

namespace vortan {

inline constexpr const char* SETTINGS_FILE_NAME = "DefaultW.dat";

inline constexpr const char* SETTINGS_BACKUP_NAME = "DefaultW.dat.bak";

// Sets the defaults, then reads "DefaultW.dat" (creating it with the defaults when missing).
// A file that is there but cannot be read, or holds no number where one belongs, is kept as
// "DefaultW.dat.bak"; where that fails, S.SettingsFileKept stops every save from replacing it.
// Returns the message for the user in S.Language when either happened, else an empty text.
std::string LoadDefaultData(Settings& S, const ProgramFolder& Folder);
// Writes all 94 lines; false when the file could not be written (the old file then stays intact)
// or S.SettingsFileKept forbids it.
bool SaveDefaultData(const Settings& S, const ProgramFolder& Folder);
// Puts AktFileName at the top of the quick list.
void SetAktFileInQuickList(Settings& S);

// The defaults that hold while no file says otherwise.
void SetDefaultData(Settings& S, const ProgramFolder& Folder);
// Reads the lines of a settings file over the values in S. The first missing line, or a number
// line that holds no number, ends the reading: that value and all after it stay as they were.
// False when a number line held no number. A leading byte-order mark is no part of line 1.
bool ParseDefaultData(Settings& S, std::string_view Text);
// The 94 lines of the settings file, each ended by CR LF.
std::string FormatDefaultData(const Settings& S);

} // namespace vortan
