/*
 * Feeds hand-built session inputs to present() and compares the resulting Presentation field by
 * field: state word, dot, priority mark, developer details and the ask row. The inputs helper
 * supplies one ordinary session, and a lambda changes just what a case is about. The text lookup
 * is fixed to English, so the expected wording does not follow the machine's language. The
 * labelled tables hand their label to SCOPED_TRACE, which names the failing row.
 */
#include "Torvel/Card/SessionIdentityLine.h"
#include "Torvel/L10n/L10n.h"
#include "TorvelCore/Theme/TorvelTheme.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using namespace torvel;
using namespace torvel::SessionIdentityLine;

const TextLookup english = [](std::string_view key) { return L10n::text(key, "en"); };

// Runs adjust last, so a case can replace any default, the session id included. The default {}
// makes an empty std::function, which tests false and is skipped; calling it would throw
// std::bad_function_call.
Inputs inputs(AgentActivity status, const std::function<void(Inputs&)>& adjust = {}) {
    Inputs in;
    in.sessionId = "8f14e45f-ceea-4e7a-9d3b-2a1c0b9e6d71";
    in.session.status = status;
    in.session.userDisplayName = "Fix login";
    in.projectColor = TorvelTheme::working;
    if (adjust) adjust(in);
    return in;
}

TEST(SessionIdentityLine, wordsTheStateAndMarksPriority) {
    // The result can be empty, so it is asserted before the table is built; otherwise the "at
    // limit" row would quietly describe a session with no stall.
    const auto stall = LimitStall::make("rate_limit", "limit hit", std::nullopt, TorvelClock::system().read(),
                                        LimitStall::Source::transcript);
    ASSERT_TRUE(stall);
    const struct {
        const char* label;
        Inputs in;
        // No value means the line has no state word at all. The needs-input and cowork rows expect
        // that while their dot stays filled, so word and dot are decided separately.
        std::optional<std::string> word;
        bool dotFilled;
        ThemeColor dotInk;
        bool shippedMark;
        // Priority is told in one place. With the mark shown, the title stays "Fix login" and the
        // state word's spoken text carries the priority; without the mark, as in the last row, the
        // title itself says ", priority".
        std::string titleSpoken;
    } cases[] = {
        {"working", inputs(AgentActivity::working), "WORKING", true, TorvelTheme::working, false, "Fix login"},
        {"as typed", inputs(AgentActivity::working, [](Inputs& in) { in.wordCase = CardStateWordCase::asTyped; }),
         "Working", true, TorvelTheme::working, false, "Fix login"},
        {"resting", inputs(AgentActivity::idle), "PENDING", false, TorvelTheme::textTertiary, false, "Fix login"},
        {"at limit", inputs(AgentActivity::idle, [&](Inputs& in) { in.session.limitStall = stall; }), "AT LIMIT", false,
         TorvelTheme::atLimit, false, "Fix login"},
        {"needs input", inputs(AgentActivity::needsInput), std::nullopt, true, TorvelTheme::working, false, "Fix login"},
        {"sealed", inputs(AgentActivity::idle, [](Inputs& in) { in.isSealed = true; }), "DONE", false,
         TorvelTheme::textTertiary, false, "Fix login"},
        {"cowork by its app", inputs(AgentActivity::working, [](Inputs& in) { in.session.source = "cowork"; }),
         std::nullopt, true, TorvelTheme::working, false, "Fix login"},
        {"parked", inputs(AgentActivity::working, [](Inputs& in) { in.session.parked = true; }), "WORKING", true,
         TorvelTheme::working, true, "Fix login"},
        {"parked, rung", inputs(AgentActivity::working, [](Inputs& in) {
             in.session.parked = true;
             // One clock reading goes to both fields, so the reminder is due and fired at the same
             // instant. A parked session whose reminder has fired loses the mark but keeps its
             // priority in speech.
             in.session.reminderDueAt = in.session.reminderFiredAt = TorvelClock::system().read();
         }),
         "WORKING", true, TorvelTheme::working, false, "Fix login, priority"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const Presentation line = present(c.in, english);
        EXPECT_EQ(line.leadingMark, LeadingMark::statusDot);
        // Compares optionals, so a missing word fails as a plain mismatch and an absent word is
        // never read.
        EXPECT_EQ(line.stateWord ? std::optional(line.stateWord->text) : std::nullopt, c.word);
        EXPECT_EQ(line.dotFilled, c.dotFilled);
        EXPECT_EQ(line.dotInk, c.dotInk);
        EXPECT_EQ(line.leadingPriorityMark.has_value(), c.shippedMark);
        EXPECT_EQ(line.titleSpoken, c.titleSpoken);
    }
    // Index 7 is the "parked" row, counting from zero; a row inserted above it would move these
    // checks to another case. The row must also have a state word, because the word is read below
    // without a check.
    const Presentation parked = present(cases[7].in, english);
    EXPECT_DOUBLE_EQ(parked.leadingPriorityPadding, -3);
    // The drawn text is "WORKING", but the spoken one keeps ordinary case and adds the priority
    // that the mark shows to the eye.
    EXPECT_EQ(parked.stateWord->spoken, "Working, priority");
    EXPECT_DOUBLE_EQ(parked.stateWord->tracking, 1.21);
    EXPECT_EQ(parked.stateWord->color, TorvelTheme::working);
}

TEST(SessionIdentityLine, seatsAPreviewMarkByItsSeat) {
    // The session is parked in all three rows. A seat before the word fills the leading mark, one
    // after it fills the trailing mark, and the meta seat leaves both empty.
    for (const auto& [seat, leading, trailing] :
         {std::tuple{PriorityMarkSeat::beforeWord(6), true, false}, std::tuple{PriorityMarkSeat::afterWord(9), false, true},
          std::tuple{PriorityMarkSeat::meta(), false, false}}) {
        // Starts from the shipped style and swaps only the seat, so a different outcome can come
        // from the seat alone.
        PriorityMarkPreview preview = PriorityMarkStyle::shipped;
        preview.seat = seat;
        const Presentation line = present(inputs(AgentActivity::working, [&](Inputs& in) {
                                              in.session.parked = true;
                                              in.previewPriorityMark = preview;
                                          }),
                                          english);
        EXPECT_EQ(line.leadingPriorityMark.has_value(), leading);
        EXPECT_EQ(line.trailingPriorityMark.has_value(), trailing);
    }
}

TEST(SessionIdentityLine, showsDeveloperDetailsAndCoworkIds) {
    const struct {
        const char* label;
        Inputs in;
        std::optional<std::string> branch;
        bool worktree;
        std::optional<std::string> sessionLabel;
        std::optional<std::string> shortId;
    } cases[] = {
        {"details off", inputs(AgentActivity::working, [](Inputs& in) {
             // Branch and worktree are both set, yet neither may show, because this row leaves
             // showDeveloperDetails at its default.
             in.session.gitBranch = "main";
             in.session.gitIsWorktree = true;
         }),
         std::nullopt, false, std::nullopt, std::nullopt},
        {"worktree", inputs(AgentActivity::working, [](Inputs& in) {
             in.showDeveloperDetails = true;
             in.session.gitBranch = "feature/tabs";
             in.session.gitIsWorktree = true;
             // The label is trimmed and gets a # in front. The short id is a # with the last four
             // characters of the session id, so an id ending in 9e6d71 gives "#6d71".
             in.session.sessionTitle = "  Tabs  ";
         }),
         "feature/tabs", true, "#Tabs", "#6d71"},
        {"cowork by its app", inputs(AgentActivity::working, [](Inputs& in) {
             in.showDeveloperDetails = true;
             // Developer details are on, but without the audit flag a cowork session still shows
             // no short id.
             in.session.source = "cowork";
         }),
         std::nullopt, false, std::nullopt, std::nullopt},
        {"cowork by its audit log", inputs(AgentActivity::working, [](Inputs& in) {
             in.session.source = "cowork";
             // With the audit flag the short id appears even though details were not asked for:
             // cowork:cse_0123456789 ends in 6789, hence "#6789".
             in.session.coworkAuditDriven = true;
             in.sessionId = "cowork:cse_0123456789";
         }),
         std::nullopt, false, std::nullopt, "#6789"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const Presentation line = present(c.in, english);
        EXPECT_EQ(line.branch, c.branch);
        EXPECT_EQ(line.branchIsWorktree, c.worktree);
        EXPECT_EQ(line.sessionLabel, c.sessionLabel);
        EXPECT_EQ(line.shortId, c.shortId);
    }
    const Presentation tagged = present(inputs(AgentActivity::working, [](Inputs& in) { in.environmentLabel = "staging"; }), english);
    EXPECT_EQ(tagged.environmentSpoken, "Environment: staging");
}

TEST(SessionIdentityLine, askRowNamesTheWorkspaceAndTheSession) {
    const struct {
        const char* label;
        std::optional<std::string> slug;
        std::string caption;
        // Set only when the slug and the title differ. Case is ignored, so "fix login" matches
        // "Fix login" and the title is not repeated after the caption; the spoken form then keeps
        // the title's own spelling.
        std::optional<std::string> name;
        std::string spoken;
        // The hue comes from the slug as given, or from the title when there is no slug. The
        // "same" row therefore expects the hue of "fix login" in lower case.
        std::string swatchFrom;
    } cases[] = {
        {"no slug", std::nullopt, "FIX LOGIN", std::nullopt, "Fix login", "Fix login"},
        {"different", "skerrow", "SKERROW", "Fix login", "skerrow \u00B7 Fix login", "skerrow"},
        {"same", "fix login", "FIX LOGIN", std::nullopt, "Fix login", "fix login"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const Presentation line = present(inputs(AgentActivity::needsInput, [&](Inputs& in) {
                                              in.askRow = true;
                                              in.workspaceSlug = c.slug;
                                          }),
                                          english);
        EXPECT_EQ(line.leadingMark, LeadingMark::none);
        EXPECT_EQ(line.caption, c.caption);
        EXPECT_EQ(line.sessionName, c.name);
        EXPECT_EQ(line.captionSpoken, c.spoken);
        EXPECT_EQ(line.swatch, TorvelTheme::workspaceHue(c.swatchFrom));
    }
    // Offering the conversation turns the ask row's leading mark from none into a disclosure mark.
    const Presentation withWell = present(inputs(AgentActivity::needsInput, [](Inputs& in) {
                                              in.askRow = true;
                                              in.offersConversation = true;
                                          }),
                                          english);
    EXPECT_EQ(withWell.leadingMark, LeadingMark::disclosure);
    EXPECT_EQ(withWell.disclosureInk, TorvelTheme::needsYou);
}

} // namespace
