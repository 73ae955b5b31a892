#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace torvel {

// A command cut to the lines a row shows, and how many of its lines the cut leaves out, so a row
// that shows only `ls` of `ls` then `rm -rf ~` can say that more follows. Blank lines carry
// nothing and are neither shown nor counted.
struct CommandSummary {
    std::vector<std::string> shownLines;
    int hiddenLineCount = 0;

    bool operator==(const CommandSummary&) const = default;

    // At least one line is shown of a command that has one.
    static CommandSummary make(std::string_view command, int maxLines);
    // The text on one line as a row truncated at its tail shows it: its first line, ending in an
    // ellipsis when more lines follow.
    static std::string oneLine(std::string_view text);
};

} // namespace torvel
