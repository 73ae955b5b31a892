/*
 * Checks which mood and which overlay glyph a session's state leads to. Each table row describes a
 * session, which the loop builds on a fresh snapshot and asks for its mood once and its overlay
 * twice, with the flag off and on. The rows pin down the priorities between failures, prompts,
 * celebrations and the seal.
 */
#include "TorvelCore/Creatures/MascotAgentStatus.h"
#include "TorvelCore/Creatures/MascotOverlay.h"
#include "TorvelCore/Session/SessionSnapshot.h"

#include <gtest/gtest.h>

namespace torvel {

namespace {

// The failure and suppressed flags default to false and the evidence to none. The open and sealed
// fields are the overlays expected with the flag passed as false and as true.
struct Case {
    const char* name;
    AgentActivity status;
    std::vector<PromptKind> prompts;
    bool failure = false;
    bool suppressed = false;
    std::optional<FlareEvidence> evidence;
    MascotAgentStatus mood;
    MascotOverlay open;
    MascotOverlay sealed;
};

} // namespace

TEST(MascotStatus, moodAndGlyphFollowTheSession) {
    using enum MascotAgentStatus;
    using O = MascotOverlay;
    // The seal fills in only where the overlay would otherwise be none, so an error, a prompt or a
    // celebration hides it. Permission wins although the question was opened first. A finished
    // session celebrates on reported, marker or absent evidence, but not on an inferred end or
    // when suppressed, and a failure goes ahead of the celebration.
    const std::vector<Case> cases{
        {"working with an unseen failure", AgentActivity::working, {}, true, false, {}, running, O::error, O::error},
        {"in the background", AgentActivity::workingBackground, {}, false, false, {}, running, O::none, O::seal},
        {"asking, nothing recorded", AgentActivity::needsInput, {}, false, false, {}, waitingApproval, O::none, O::seal},
        {"asking both", AgentActivity::needsInput, {PromptKind::question, PromptKind::permission}, false, false, {}, waitingApproval,
         O::permission, O::permission},
        {"a question", AgentActivity::needsInput, {PromptKind::question}, false, false, {}, waitingQuestion, O::question, O::question},
        {"reported end", AgentActivity::finishedFlare, {}, false, false, FlareEvidence::reported, idle, O::celebrate, O::celebrate},
        {"marked end", AgentActivity::finishedFlare, {}, false, false, FlareEvidence::marker, idle, O::celebrate, O::celebrate},
        {"no evidence", AgentActivity::finishedFlare, {}, false, false, std::nullopt, idle, O::celebrate, O::celebrate},
        {"inferred end", AgentActivity::finishedFlare, {}, false, false, FlareEvidence::inferred, idle, O::none, O::seal},
        {"suppressed end", AgentActivity::finishedFlare, {}, false, true, FlareEvidence::reported, idle, O::none, O::seal},
        {"a failure hides the celebration", AgentActivity::finishedFlare, {}, true, false, FlareEvidence::reported, idle, O::error,
         O::error},
        {"idle", AgentActivity::idle, {}, false, false, {}, idle, O::none, O::seal},
    };
    const TorvelClock clock([] { return TimePoint{}; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SessionSnapshot session(std::nullopt, clock);
        session.status = c.status;
        // The size before the push serves as the id, so two prompts get "0" and "1" and stay in
        // the table's order.
        for (const PromptKind kind : c.prompts) session.openPrompts.push_back(OpenPrompt{std::to_string(session.openPrompts.size()), kind});
        if (c.failure) session.failure = FailureInfo{"broke", std::nullopt, {}};
        session.flareSuppressed = c.suppressed;
        session.flareEvidence = c.evidence;
        EXPECT_EQ(MascotAgentStatuses::of(session), c.mood);
        // No row may give processing, whatever its activity.
        EXPECT_NE(MascotAgentStatuses::of(session), processing);
        EXPECT_EQ(MascotOverlays::of(session, false), c.open);
        EXPECT_EQ(MascotOverlays::of(session, true), c.sealed);
    }
}

} // namespace torvel
