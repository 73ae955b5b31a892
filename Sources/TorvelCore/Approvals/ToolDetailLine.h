#pragma once

#include "TorvelCore/Theme/ThemeColor.h"

#include <cstddef>
#include <optional>
#include <string>

namespace torvel {

// One line of a permission request's tool input as the request well draws it.
struct ToolDetailLine {
    enum class Kind { path, command, description, diff, content, range, patternRow, patternLine, keyValue };

    Kind kind = Kind::path;
    std::string mark;  // "$", "−", "+" or "/"; empty for lines without one
    ThemeColor markColor;
    std::string key;  // the input key of a key/value row; empty otherwise
    std::string text;
    ThemeColor textColor;
    bool monospaced = true;
    std::optional<int> lineLimit;  // none: as many lines as the text needs
    bool truncatesAtHead = false;  // paths keep their end visible
    // Whole lines of the text left out at the line limit (the command row's "+N" marker).
    std::size_t hiddenLines = 0;

    bool operator==(const ToolDetailLine&) const = default;
};

} // namespace torvel
