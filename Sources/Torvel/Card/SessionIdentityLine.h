#pragma once

#include "Torvel/Card/CardStateWordCase.h"
#include "Torvel/Card/PriorityMarkPreview.h"
#include "Torvel/L10n/TextLookup.h"
#include "TorvelCore/Session/SessionSnapshot.h"
#include "TorvelCore/Support/TorvelClock.h"
#include "TorvelCore/Theme/ThemeColor.h"

#include <optional>
#include <string>

namespace torvel {

// The top row of a card: what state the session is in and whose it is, or, while it waits for the
// user, the ask row naming the workspace and the session. Everything the view draws is decided here.
namespace SessionIdentityLine {

struct Inputs {
    SessionSnapshot session = SessionSnapshot(std::nullopt, TorvelClock::system());
    std::string sessionId;
    std::optional<std::string> herdrPaneName;
    ThemeColor projectColor;
    bool isSealed = false;
    bool askRow = false;
    std::optional<std::string> workspaceSlug;  // already stripped
    std::optional<std::string> environmentLabel;
    bool offersConversation = false;
    std::optional<PriorityMarkPreview> previewPriorityMark;
    bool showDeveloperDetails = false;
    CardStateWordCase wordCase = CardStateWordCase::caps;
    std::string language = "en";
};

enum class LeadingMark { none, statusDot, disclosure };

struct StateWord {
    std::string text;     // as drawn (upper-cased for caps)
    std::string spoken;   // as typed, with the priority note
    ThemeColor color;
    double tracking = 0;  // points
};

struct Presentation {
    LeadingMark leadingMark = LeadingMark::none;
    // The status dot: filled with a glow for an active session, a hollow ring at rest.
    bool dotFilled = false;
    ThemeColor dotInk;
    ThemeColor disclosureInk;
    bool disclosureAtRest = false;

    std::string title;
    std::string titleSpoken;
    std::optional<PriorityMarkPreview> leadingPriorityMark;
    double leadingPriorityPadding = 0;
    std::optional<StateWord> stateWord;
    std::optional<PriorityMarkPreview> trailingPriorityMark;
    double trailingPriorityPadding = 0;
    std::optional<std::string> branch;
    // The branch is checked out in a linked worktree; the view draws the worktree mark after it.
    bool branchIsWorktree = false;
    std::optional<std::string> environment;
    std::string environmentSpoken;
    std::optional<std::string> sessionLabel;  // "#label"
    std::optional<std::string> shortId;       // "#abcd"

    // The ask row.
    ThemeColor swatch;
    std::string caption;
    std::string captionSpoken;
    std::optional<std::string> sessionName;
};

// Whether the line speaks and draws the session's state word (the shipped mark follows it).
bool drawsStateWord(const SessionSnapshot& session, bool isSealed);

Presentation present(const Inputs& inputs, const TextLookup& string = sharedTextLookup());

} // namespace SessionIdentityLine

} // namespace torvel
