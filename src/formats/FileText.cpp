#include "formats/FileText.h"

#include "base/Utf8Path.h"

namespace vortan {

std::string ForeignContentText(std::string_view Bytes, bool TextFormat, int32_t Language) {
    if (Bytes.substr(0, 4) == "\x7F"
                              "ELF")
        return Msg(Language, "ELF file: no image in the chosen format (ELF files are not read)",
                   "ELF-Datei: kein Abbild im gewählten Format (ELF-Dateien werden nicht gelesen)");
    if (!TextFormat) return {};
    // A byte-order mark of either order, or two characters with their NULs on one side: the reader
    // would see a NUL beside every character and lose at least the first record.
    const auto Nul = [&](std::size_t I) { return I < Bytes.size() && Bytes[I] == '\0'; };
    const auto Char = [&](std::size_t I) { return I < Bytes.size() && Bytes[I] != '\0'; };
    const bool Utf16 = Bytes.substr(0, 2) == "\xFF\xFE" || Bytes.substr(0, 2) == "\xFE\xFF" ||
                       (Char(0) && Nul(1) && Char(2) && Nul(3)) || (Nul(0) && Char(1) && Nul(2) && Char(3));
    if (Utf16)
        return Msg(Language, "UTF-16 text file: object files are read as 8-bit text",
                   "UTF-16-Textdatei: Objektdateien werden als 8-Bit-Text gelesen");
    return {};
}

std::string PutObjectFile(const std::string& Name, std::string_view Content, const std::string& CreateError,
                          const std::string& WriteError) {
    return PutObjectFile(
        Name, [Content](const PutChunk& Put) { return Put(Content); }, CreateError, WriteError);
}

std::string PutObjectFile(const std::string& Name, const ContentProducer& Produce,
                          const std::string& CreateError, const std::string& WriteError) {
    switch (ReplaceFileContent(PathFromUtf8(Name), Produce)) {
    case ReplaceStatus::Ok:
        return {};
    case ReplaceStatus::CreateFailed:
    case ReplaceStatus::InUse: // the old file is kept
        return CreateError;
    case ReplaceStatus::WriteFailed:
        break;
    }
    return WriteError;
}

} // namespace vortan
