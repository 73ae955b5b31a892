#pragma once

#include "TorvelCore/Support/FileContents.h"

#include <string>

namespace torvel::testing {

// The file's text; empty when it is missing or cannot be read.
inline std::string fileText(const std::string& path) {
    const auto bytes = FileContents::read(path);
    return bytes ? std::string(asStringView(*bytes)) : std::string();
}

} // namespace torvel::testing
