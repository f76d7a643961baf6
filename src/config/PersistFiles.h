#pragma once
// History, log and processor-file association files beside the program.
// Write failures are returned to the caller; they never end the program.

#include "config/CoTypVar.h"
#include "config/ProgramFolder.h"

#include <cstdint>
#include <ctime>
#include <string>

namespace vortan {

inline constexpr const char* HISTORY_FILE_NAME = "HistoryW.TXT";
inline constexpr const char* LOG_FILE_NAME = "LogW.TXT";

bool AppendHistoryFile(const Settings& S, const ProgramFolder& Folder);
// Data = NO_LOG_DATA (2147483647) logs the text alone.
bool AppendLogFile(const ProgramFolder& Folder, const std::string& Txt, int32_t Data);
// Records AktFileName under its key (ProzFileAssKey). False when nothing was recorded: a write
// failed, or the key is longer than a record holds.
bool SetProzFileAss(const Settings& S, const ProgramFolder& Folder);
// Takes format, processor and fuses from the record of AktFileName's key. A record whose format
// is not one of 0..8 is ignored; one whose fuses are no bytes is refused with the message for
// the user in S.Language, which is returned. Otherwise the result is empty. Taken, when given,
// says whether a record was used.
std::string GetProzFileAss(Settings& S, const ProgramFolder& Folder, bool* Taken = nullptr);

// What the user is told, once per run, when its history line or association record could not be
// written (a folder that may not be written, a full disk).
std::string RecordNotWrittenText(int32_t Language);

// The history line for a run at When, in the C library's current locale (short date, long time).
std::string HistoryLine(const std::string& AktFileName, const std::tm& When);
// The log line without its line end.
std::string LogLine(const std::string& Txt, int32_t Data);

} // namespace vortan
