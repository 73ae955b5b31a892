#pragma once

#include "TorvelCore/Support/Time.h"

#include <string>

namespace torvel {

// A file found in an agent's folders, with the modification date it was chosen by.
struct DatedFile {
    std::string path;
    TimePoint modified{};

    bool operator==(const DatedFile&) const = default;
};

} // namespace torvel
