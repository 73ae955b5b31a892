#pragma once

#include "TorvelCore/AccountUsage/Accounts/AccountTagSlot.h"
#include "TorvelCore/Session/SessionSnapshot.h"
#include "TorvelCore/Theme/ThemeColor.h"
#include "TorvelCore/Theme/TorvelTheme.h"

namespace torvel {

// The three looks of a card.
enum class CardRegime { askState, justDonePlate, plain };

// The frame a regime gives the card, in points.
struct CardFrameMetrics {
    double horizontalPadding = 13;
    double verticalPadding = 8;
    double outerHorizontalPadding = 6;
    bool drawsFace = true;  // face, hover highlight, border, gloss and shadow

    bool operator==(const CardFrameMetrics&) const = default;
};

// The small facts a card's drawing decides from. Two of them look alike and must stay apart:
// `asking` (also called warm) ignores whether the card is a completion card, the ask state
// respects it, so a completion card of a session that needs input keeps a warm niche and its
// ask seat while its frame stays plain.
struct CardFacts {
    bool asking = false;    // needs input or its reminder has rung
    bool askState = false;  // asking, on a card that is not a completion card
    bool momentLive = false;
    bool drawsStateWord = true;
    CardRegime regime = CardRegime::plain;

    static CardFacts make(const SessionSnapshot& session, bool isCompletion, bool isSealed, bool onJustDonePlate,
                          bool isJustDone);

    CardFrameMetrics frame() const;
    // Spacing between the rows of the content column.
    double rowSpacing() const { return askState ? 1 : 3; }
    bool operator==(const CardFacts&) const = default;
};

namespace CardRules {

bool asking(const SessionSnapshot& session);
// Whether the card shows its state word; the identity line follows the same rule.
bool drawsStateWord(const SessionSnapshot& session, bool isSealed);
// The colours every card shares for a failure it holds and for needing the user.
inline constexpr ThemeColor errorColor = TorvelTheme::alert;
inline constexpr ThemeColor needsYouColor = TorvelTheme::needsYou;
// The colour of the card's name.
ThemeColor statusNameColor(const SessionSnapshot& session);
// The border of a plain frame; a pinned card takes the alert or needs-you colour at 55 %.
ThemeColor borderColor(const SessionSnapshot& session, bool isPinned);
// Whether the card's ask cannot be answered with its own controls, so its text may run into the
// lane the controls keep free: a Codex question no controller can answer, or an ask answered in
// the desktop app.
bool askTakesTheLaneBack(const SessionSnapshot& session, bool isCompletion, bool codexQuestionUsable,
                         bool hasClaudeDesktopHint);

// Whether the card may show its conversation well: not for agent-list-only cards, Cowork tasks or
// completion cards, nor with the well switched off, nor before a real message was said.
bool conversationPreviewEligible(const SessionSnapshot& session, bool isCompletion, bool wellEnabled);

// Where the account tag sits: under the creature exactly while the session is stalled at a usage
// limit with nothing more pressing, else beside the well while `wellOpen`.
AccountTagSlot accountTagSlot(const SessionSnapshot& session, bool hasWords, bool wellOpen);

} // namespace CardRules

} // namespace torvel
