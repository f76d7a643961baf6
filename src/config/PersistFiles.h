#pragma once
// History, log and processor-file association files beside the program.
// Write failures are returned to the caller; they never end the program.

#include <cstdint>
#include <string>

#include "config/CoTypVar.h"
#include "config/ProgramFolder.h"

namespace vortan {

bool AppendHistoryFile(const Settings& S, const ProgramFolder& Folder);
// Data = NO_LOG_DATA (2147483647) logs the text alone.
bool AppendLogFile(const ProgramFolder& Folder, const std::string& Txt, int32_t Data);
bool SetProzFileAss(const Settings& S, const ProgramFolder& Folder);
void GetProzFileAss(Settings& S, const ProgramFolder& Folder);

} // namespace vortan
