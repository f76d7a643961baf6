#include "formats/FileText.h"

namespace vortan {

std::string PutObjectFile(const std::string& Name, std::string_view Content, const std::string& CreateError,
                          const std::string& WriteError) {
    return PutObjectFile(
        Name, [Content](const PutChunk& Put) { return Put(Content); }, CreateError, WriteError);
}

std::string PutObjectFile(const std::string& Name, const ContentProducer& Produce,
                          const std::string& CreateError, const std::string& WriteError) {
    switch (ReplaceFileContent(Name, Produce)) {
    case ReplaceStatus::Ok:
        return {};
    case ReplaceStatus::CreateFailed:
        return CreateError;
    case ReplaceStatus::WriteFailed:
        break;
    }
    return WriteError;
}

} // namespace vortan
