#include "formats/FileText.h"

#include "base/Utf8Path.h"

namespace vortan {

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
