#pragma once

#include <optional>
#include <string>
#include <vector>

// The named actions of a card's accessibility element, in their order, each present only under
// its condition. The texts are wording keys; an action with an argument fills the key's "%@".
namespace torvel::CardAccessibilityActions {

enum class Kind {
    jumpToTerminal,
    removeReminder,
    remindIn30Minutes,
    remindTomorrow,
    dismissJustDone,
    archive,
    unpark,
    park,
    unpin,
    pin,
    backToGroup,
};

struct Action {
    Kind kind = Kind::jumpToTerminal;
    std::string key;
    std::optional<std::string> argument;

    bool operator==(const Action&) const = default;
};

struct Inputs {
    bool canJump = false;
    bool needsYou = false;
    bool reminderHasRung = false;
    bool reminderIsSet = false;
    bool canHoldReminder = false;
    // The store's reminders exist: until then no reminder action is offered.
    bool remindersAvailable = false;
    std::string tomorrowActionTime = {};
    bool onJustDonePlate = false;
    bool parked = false;
    bool hasPinKey = false;
    bool pinned = false;
    bool hasHome = false;
    std::optional<std::string> familyTitle = std::nullopt;
    // The store can release a card's home: until then no "Back to" is offered.
    bool cardHomesAvailable = false;
};

std::vector<Action> actions(const Inputs& inputs);

} // namespace torvel::CardAccessibilityActions
