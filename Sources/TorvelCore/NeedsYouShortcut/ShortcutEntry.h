#pragma once

#include <string>

namespace torvel {

// One command of the user's commands folder. Its id and its name are both the file's name.
struct ShortcutEntry {
    std::string id;
    std::string name;

    bool operator==(const ShortcutEntry&) const = default;
};

} // namespace torvel
