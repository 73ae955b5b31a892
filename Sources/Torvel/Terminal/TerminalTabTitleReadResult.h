#pragma once

#include "Torvel/Terminal/TerminalTabTitle.h"

#include <cstdint>
#include <variant>
#include <vector>

namespace torvel {

// How one read of the tab titles ended.
struct TerminalTabTitleReadResult {
    enum class Kind { titles, scriptFailed, terminalNotRunning, automationRefused };
    Kind kind = Kind::terminalNotRunning;
    std::vector<TerminalTabTitle> titles;   // for `titles`; may be empty
    std::int64_t errorNumber = 0;           // for `scriptFailed`; 0 when none was found

    static TerminalTabTitleReadResult read(std::vector<TerminalTabTitle> titles) {
        return {Kind::titles, std::move(titles), 0};
    }
    static TerminalTabTitleReadResult scriptFailed(std::int64_t number) { return {Kind::scriptFailed, {}, number}; }
    static TerminalTabTitleReadResult terminalNotRunning() { return {Kind::terminalNotRunning, {}, 0}; }
    static TerminalTabTitleReadResult automationRefused() { return {Kind::automationRefused, {}, 0}; }

    bool operator==(const TerminalTabTitleReadResult&) const = default;
};

} // namespace torvel
