#pragma once

#include "TorvelCore/Approvals/ToolDetailLine.h"
#include "TorvelCore/Support/JSON.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace torvel {

// What a permission request is about to do, laid out by tool: the shell command, a two-row diff,
// the start of a new file, a path and its line range, a pattern and its folder, or the first keys
// of any other tool's input. Read-only; nothing here decides the request.
struct ToolDetailLayout {
    double spacing = 2;
    std::vector<ToolDetailLine> lines;

    static constexpr std::size_t diffCharacters = 120;
    static constexpr std::size_t contentCharacters = 200;
    static constexpr std::size_t valueCharacters = 160;
    static constexpr std::size_t keyValueRows = 4;

    // `linesWord` is the wording of the range line ("lines" in English). A `toolInput` that is
    // not a JSON object counts as absent.
    static ToolDetailLayout make(std::string_view tool, const std::optional<JSON>& toolInput,
                                 std::optional<int> maxLines, bool showsDescription, const std::string& linesWord);

    // "lines 11–60" for offset 10 and limit 50; none when either sum leaves the signed 64-bit range.
    static std::optional<std::string> rangeText(const JSON& offset, const JSON& limit, const std::string& linesWord);

    bool operator==(const ToolDetailLayout&) const = default;
};

} // namespace torvel
