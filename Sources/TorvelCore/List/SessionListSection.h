#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace torvel::SessionListView {

enum class SectionKind { needsYou, workspace, trailing, bare, justDone };

// U+0001 and "just-done": no group header can ever spell it.
inline constexpr std::string_view justDoneLabel = "\x01just-done";

// One entry of the open panel's list: the needs-you plate, the just-done lane or a group.
struct Section {
    // Also the section's identity in every per-group set (folds, hover, pins, header frames).
    std::string label;
    int count = 0;
    SectionKind kind = SectionKind::bare;
    // The first card's agent, for trailing sections only.
    std::optional<std::string> source;
    std::vector<std::string> ids;
    std::vector<std::string> visibleIds;
    int hiddenWorking = 0;
    int hiddenIdle = 0;
    int hiddenDone = 0;
    int hiddenPending = 0;
    int wholeWorking = 0;
    int wholeIdle = 0;
    int wholeDone = 0;
    int wholePending = 0;
    int wholeParked = 0;
    bool isPinned = false;
    bool isUserPinned = false;
    bool isArrangeHeld = false;

    bool operator==(const Section&) const = default;
};

} // namespace torvel::SessionListView
