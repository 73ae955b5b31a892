#include "TorvelCore/Jump/JumpLinuxWording.h"

namespace torvel::JumpLinuxWording {

std::string worded(const JumpFailure& failure, std::string sentence) {
    if (failure.kind() != JumpFailure::Kind::helperNotFound) return sentence;
    // The folder list is the same path text in every language's sentence.
    for (std::size_t at = sentence.find(otherPlatformToolFolder); at != std::string::npos;
         at = sentence.find(otherPlatformToolFolder, at + toolFolder.size())) {
        sentence.replace(at, otherPlatformToolFolder.size(), toolFolder);
    }
    return sentence;
}

} // namespace torvel::JumpLinuxWording
