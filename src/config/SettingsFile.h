#pragma once
// "DefaultW.dat": the settings kept between runs, and the quick-list update.

#include "config/CoTypVar.h"
#include "config/ProgramFolder.h"

namespace vortan {

// Sets the defaults, then reads "DefaultW.dat" (creating it with the defaults when missing).
void LoadDefaultData(Settings& S, const ProgramFolder& Folder);
// Writes all 94 lines; false when the file could not be written (the old file then stays intact).
bool SaveDefaultData(const Settings& S, const ProgramFolder& Folder);
// Puts AktFileName at the top of the quick list.
void SetAktFileInQuickList(Settings& S);

} // namespace vortan
