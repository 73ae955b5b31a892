/*
 * Covers what happens when a subagent dies or falls silent, from the first record to its possible
 * withdrawal. A death enters through a StopFailure hook or through a tick after too long a
 * silence. The engine then closes the id, keeps a record by id and stamps the progress ledger.
 * Deaths not explained by a limit or server error also wait as reasons until the turn end seals
 * them with a time. That time and the reasons later tell whether a pinned failure is made of those
 * deaths, so a limit stall or a returning subagent can take it back.
 */
#include "TorvelCore/Session/HookEvent.h"
#include "TorvelCore/Session/SessionSnapshot.h"
#include "TorvelCore/Status/Engine/StatusEngine.h"
#include "TorvelCore/Status/Engine/StatusInput.h"
#include "TorvelCoreTests/Status/Engine/StatusEngineFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

using namespace torvel;

namespace {

// The same instant at which the fixture's clock starts, so a record stamped t0 and one stamped by
// the unmoved clock compare equal.
const TimePoint t0 = timePointFromSecondsSince1970(1'738'314'300);

// Joins the test framework with the engine fixture, so each test gets its own clock, engine and
// card. The hook here takes a whole payload and hides the fixture's version that takes an event
// name.
class SubagentDeaths : public ::testing::Test, public torvel::testing::StatusEngineFixture {
protected:
    // A second name for the fixture's card, not a copy. Assigning a new SessionSnapshot to it
    // resets that card in place, which the table tests do for each row.
    SessionSnapshot& snapshot = card;

    // Writes straight into the roster, past the engine, so the progress ledger hears nothing of
    // it. The subagent's silence counts from the clock's time at this call. An id already present
    // is replaced.
    void addSubagent(const std::string& id, const std::string& type, AgentActivity status = AgentActivity::working,
                     std::optional<std::string> tool = std::nullopt) {
        SubagentState subagent(id, type, clock);
        subagent.status = status;
        subagent.currentTool = std::move(tool);
        snapshot.subagents.insert_or_assign(id, subagent);
    }

    void hook(JSON payload) {
        // The session id is set here for each payload. A payload that does not parse fails the
        // test and returns before the engine sees it.
        payload["session_id"] = "s1";
        const std::optional<HookEvent> event = HookEvent::make(payload.dump());
        if (!event) {
            ADD_FAILURE() << "payload did not parse";
            return;
        }
        engine.apply(StatusInput::hook(*event), snapshot);
    }

    void stopFailure(const std::string& agentId, JSON extra = JSON::object()) {
        // Set after the extra fields are passed in, so a case cannot override the event name or
        // the agent id by accident.
        extra["hook_event_name"] = "StopFailure";
        extra["agent_id"] = agentId;
        hook(std::move(extra));
    }

    void tick() { engine.apply(StatusInput::tick("s1"), snapshot); }

    std::optional<ProgressEntry> progressOf(const std::string& agentId) const {
        if (!snapshot.subagentProgress) return std::nullopt;
        // The agent id fills two parts of the key because observed subagents have no other child
        // name. Without a ledger, as on a fresh card, the answer is empty.
        return snapshot.subagentProgress->entry(ProgressChildKey{snapshot.source, agentId, agentId});
    }

    // The sequence of the entry's last stamp in `domain`, 0 without one.
    std::uint64_t stampSequence(const std::string& agentId, const std::string& domain) const {
        const std::optional<ProgressEntry> entry = progressOf(agentId);
        if (!entry) return 0;
        // Each domain counts its stamps separately, so a missing domain reads as 0 and the first
        // stamp as 1.
        const auto found = entry->lastByDomain.find(domain);
        return found == entry->lastByDomain.end() ? 0 : found->second.sequence;
    }
};

} // namespace

TEST_F(SubagentDeaths, subagentStopFailureIsRecordedOrClosedQuietly) {
    struct Case {
        std::string name;
        JSON payload;
        std::string reason;
        bool absorbedByLimit = false;
        bool absorbedByServerError = false;
        std::string domain;
        ProgressOutcome outcome = ProgressOutcome::stopped;
    };
    // The token is trimmed and matched regardless of case, so " RATE_LIMIT " is the limit, while
    // rate-limit with a hyphen is an ordinary failure. For those the reason shows the token with
    // underscores as spaces, Invalid_Request becoming Invalid Request. A blank token falls back to
    // the trimmed closing sentence, and without one to the fixed wording.
    const std::vector<Case> cases{
        {"usage limit", {{"error", " RATE_LIMIT "}, {"last_assistant_message", "limit hit"}},
         "subagent Explore stopped at the usage limit", true, false, "reaper", ProgressOutcome::unknown},
        {"server error", {{"error", "Server Error"}}, "subagent Explore stopped on a server error", false, true,
         "reaper", ProgressOutcome::unknown},
        {"other error", {{"error", "Invalid_Request"}, {"last_assistant_message", "bad input"}},
         "subagent Explore stopped: Invalid Request", false, false, "hook-failure", ProgressOutcome::stopped},
        {"rate-limit with a hyphen is a failure", {{"error", "rate-limit"}},
         "subagent Explore stopped: rate-limit", false, false, "hook-failure", ProgressOutcome::stopped},
        {"only a closing sentence", {{"error", "  "}, {"last_assistant_message", " it broke "}},
         "subagent Explore stopped: it broke", false, false, "hook-failure", ProgressOutcome::stopped},
        {"nothing said", JSON::object(), "subagent Explore stopped: the turn ended abnormally", false, false,
         "hook-failure", ProgressOutcome::stopped},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Closed ids, deaths and the ledger live on the card. Without the reset the second row's
        // failure would hit an agent-1 that is already closed.
        snapshot = SessionSnapshot{t0, clock};
        snapshot.status = AgentActivity::working;
        addSubagent("agent-1", "Explore");
        addSubagent("agent-2", "Plan");

        // The padding shows that the id is trimmed before the lookup: the closed id below is plain
        // agent-1.
        stopFailure(" agent-1 ", c.payload);
        EXPECT_EQ(snapshot.subagents.count("agent-1"), 0u);
        EXPECT_EQ(snapshot.subagents.count("agent-2"), 1u);
        EXPECT_EQ(snapshot.closedSubagentIds, std::set<std::string>{"agent-1"});
        // An absorbed death still gets its record in reapedSubagentDeaths, but its reason stays
        // off the list that the turn end seals.
        const bool recorded = !c.absorbedByLimit && !c.absorbedByServerError;
        EXPECT_EQ(snapshot.reapedSubagentDeaths,
                  (std::map<std::string, ReapedSubagentDeath>{
                      {"agent-1", ReapedSubagentDeath("Explore", c.reason, false, std::nullopt, c.absorbedByLimit,
                                                      c.absorbedByServerError)}}));
        EXPECT_EQ(snapshot.recordedSubagentDeaths,
                  recorded ? std::vector<std::string>{c.reason} : std::vector<std::string>{});
        // The parent neither changes its status nor takes the failure on.
        EXPECT_EQ(snapshot.status, AgentActivity::working);
        EXPECT_EQ(snapshot.failure, std::nullopt);
        EXPECT_EQ(snapshot.limitStall, std::nullopt);
        EXPECT_EQ(snapshot.serverWait, std::nullopt);

        // The progress ledger learns of the end in the stream of its cause.
        ASSERT_TRUE(progressOf("agent-1"));
        // An absorbed end leaves the outcome unknown in the reaper stream, since the limit or the
        // server stopped the subagent. A failure of its own counts as stopped in the hook-failure
        // stream.
        EXPECT_EQ(progressOf("agent-1")->outcome, c.outcome);
        EXPECT_EQ(stampSequence("agent-1", c.domain), 1u);
        // agent-2 has had no event of its own. It appears because the ledger is seeded from the
        // whole roster when it is first needed.
        EXPECT_EQ(progressOf("agent-2")->outcome, ProgressOutcome::running);

        // A second failure of the closed subagent adds nothing.
        const auto deaths = snapshot.reapedSubagentDeaths;
        stopFailure("agent-1", {{"error", "other_error"}});
        EXPECT_EQ(snapshot.reapedSubagentDeaths, deaths);
        EXPECT_EQ(snapshot.recordedSubagentDeaths.size(), recorded ? 1u : 0u);
        // The repeat adds no stamp either: rows that ended in hook-failure stay at 1, and rows
        // that ended in reaper must not gain a first stamp there.
        EXPECT_EQ(stampSequence("agent-1", "hook-failure"), c.domain == "hook-failure" ? 1u : 0u);
    }
}

TEST_F(SubagentDeaths, deathOfAnUnknownSubagentTakesItsTypeFromTheEvent) {
    struct Case {
        JSON payload;
        std::string reason;
    };
    // The type is the trimmed agent_type, then agentType if that is blank, then the word Agent. A
    // value that is not a string, like 3, is passed over.
    const std::vector<Case> cases{
        {{{"agent_type", " Reviewer "}, {"agentType", "Other"}}, "subagent Reviewer stopped: the turn ended abnormally"},
        {{{"agent_type", "  "}, {"agentType", "Other"}}, "subagent Other stopped: the turn ended abnormally"},
        {{{"agent_type", 3}}, "subagent Agent stopped: the turn ended abnormally"},
        {JSON::object(), "subagent Agent stopped: the turn ended abnormally"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        snapshot = SessionSnapshot{t0, clock};
        stopFailure("ghost", c.payload);
        ASSERT_EQ(snapshot.reapedSubagentDeaths.count("ghost"), 1u);
        EXPECT_EQ(snapshot.reapedSubagentDeaths.at("ghost").reason, c.reason);
        // The id is closed although it never was on the roster, just as for a known subagent.
        EXPECT_EQ(snapshot.closedSubagentIds, std::set<std::string>{"ghost"});
    }
}

TEST_F(SubagentDeaths, silentActiveSubagentsAreReapedAfterTheirThreshold) {
    struct Case {
        std::string name;
        AgentActivity status = AgentActivity::working;
        std::optional<std::string> tool;
        double silence = 0;
        std::optional<std::string> witness;
        bool reaped = false;
    };
    // Working, asking and background subagents count as active and are reaped at
    // subagentPruneThreshold, 1200 seconds, or at 7200 when a tool is running. Both limits are
    // inclusive, so 1199 and 7199 survive. Idle and finished ones stay however long they are
    // silent. A pane reading of working or blocked protects them even at 9000, while unknown
    // protects nothing.
    const std::vector<Case> cases{
        {"just under the limit", AgentActivity::working, std::nullopt, 1199, std::nullopt, false},
        {"at the limit", AgentActivity::working, std::nullopt, 1200, std::nullopt, true},
        {"asking subagent", AgentActivity::needsInput, std::nullopt, 1200, std::nullopt, true},
        {"background subagent", AgentActivity::workingBackground, std::nullopt, 1200, std::nullopt, true},
        {"mid-tool, under its limit", AgentActivity::working, "Bash", 7199, std::nullopt, false},
        {"mid-tool, at its limit", AgentActivity::working, "Bash", 7200, std::nullopt, true},
        {"idle subagent", AgentActivity::idle, std::nullopt, 9000, std::nullopt, false},
        {"finished subagent", AgentActivity::finishedFlare, std::nullopt, 9000, std::nullopt, false},
        {"pane reads working", AgentActivity::working, std::nullopt, 9000, "working", false},
        {"pane reads blocked", AgentActivity::working, std::nullopt, 9000, "blocked", false},
        {"pane reads unknown", AgentActivity::working, std::nullopt, 1200, "unknown", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The clock goes back first, because the new subagent takes its starting time from it.
        // After the row before, now would still lie up to 9000 seconds ahead.
        now = t0;
        snapshot = SessionSnapshot{t0, clock};
        addSubagent("agent-1", "Explore", c.status, c.tool);
        snapshot.witnessStatus = c.witness;
        advance(c.silence);
        tick();
        EXPECT_EQ(snapshot.subagents.empty(), c.reaped);
        EXPECT_EQ(snapshot.closedSubagentIds.count("agent-1"), c.reaped ? 1u : 0u);
        if (!c.reaped) {
            EXPECT_TRUE(snapshot.reapedSubagentDeaths.empty());
            // A surviving subagent has no death record, so the lookups below would throw for it.
            continue;
        }
        EXPECT_EQ(snapshot.reapedSubagentDeaths.at("agent-1"),
                  ReapedSubagentDeath("Explore", "subagent Explore stopped responding", false));
        EXPECT_EQ(progressOf("agent-1")->outcome, ProgressOutcome::stopped);
        // Silence is only a presumption of death, so the entry is marked provisional.
        EXPECT_TRUE(progressOf("agent-1")->reaperProvisional);
        EXPECT_EQ(stampSequence("agent-1", "reaper"), 1u);
    }
}

TEST_F(SubagentDeaths, reapingDuringALimitStallIsAbsorbedByTheLimit) {
    // Added in reverse, so that the id order checked at the end cannot come from the order of
    // insertion.
    addSubagent("agent-b", "Plan");
    addSubagent("agent-a", "Explore");
    // The stall is already on the card when the subagents pass their limit. It absorbs both
    // deaths: the records carry the limit mark, no reason is queued, and the outcome is unknown,
    // not stopped.
    snapshot.limitStall = LimitStall::make("rate_limit", "limit hit", std::nullopt, t0, LimitStall::Source::transcript);
    advance(1200);
    tick();
    EXPECT_TRUE(snapshot.subagents.empty());
    EXPECT_TRUE(snapshot.recordedSubagentDeaths.empty());
    EXPECT_EQ(snapshot.reapedSubagentDeaths,
              (std::map<std::string, ReapedSubagentDeath>{
                  {"agent-a", ReapedSubagentDeath("Explore", "subagent Explore stopped responding", false, std::nullopt,
                                                  true)},
                  {"agent-b",
                   ReapedSubagentDeath("Plan", "subagent Plan stopped responding", false, std::nullopt, true)}}));
    EXPECT_EQ(progressOf("agent-a")->outcome, ProgressOutcome::unknown);
    EXPECT_EQ(stampSequence("agent-b", "reaper"), 1u);
    // The ledger lists both, in id order.
    ASSERT_EQ(snapshot.subagentProgress->entries().size(), 2u);
    EXPECT_EQ(snapshot.subagentProgress->entries().front().key.child, "agent-a");
}

TEST_F(SubagentDeaths, recordedDeathsAreSealedTogetherAtTheTurnEnd) {
    // The card rests meanwhile, so no stall backstop accounts the deaths early.
    addSubagent("agent-1", "Explore");
    addSubagent("agent-2", "Plan");
    addSubagent("agent-3", "Review");
    stopFailure("agent-1", {{"error", "bad_thing"}});
    // For a subagent the bare token is enough to be absorbed by the limit. The main agent's own
    // StopFailure needs a sentence too, or it becomes a failure.
    stopFailure("agent-2", {{"error", "rate_limit"}});
    // agent-3 has been silent since the start, so this reaches the 1200-second limit exactly.
    advance(1200);
    tick();  // reaps agent-3; the turn has not ended, so nothing is sealed yet
    // The reasons keep the order in which the deaths happened. agent-2 is missing because the
    // limit absorbed it.
    ASSERT_EQ(snapshot.recordedSubagentDeaths,
              (std::vector<std::string>{"subagent Explore stopped: bad thing", "subagent Review stopped responding"}));
    EXPECT_FALSE(snapshot.reapedSubagentDeaths.at("agent-1").pinned);

    advance(30);
    // The turn end empties the list and seals its deaths with one common time, here 1230 seconds
    // after t0. agent-2 was never on the list, so it gets neither the pin nor a time.
    hook({{"hook_event_name", "Stop"}});
    EXPECT_TRUE(snapshot.recordedSubagentDeaths.empty());
    for (const std::string id : {"agent-1", "agent-3"}) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(snapshot.reapedSubagentDeaths.at(id).pinned);
        EXPECT_EQ(snapshot.reapedSubagentDeaths.at(id).sealedAt, now);
    }
    EXPECT_FALSE(snapshot.reapedSubagentDeaths.at("agent-2").pinned);
    EXPECT_EQ(snapshot.reapedSubagentDeaths.at("agent-2").sealedAt, std::nullopt);
    // Counts agent-1 and agent-3. The death absorbed by the limit is left out.
    EXPECT_EQ(snapshot.stoppedSubagentCount(), 2);

    // A later seal leaves the earlier seal time alone.
    const TimePoint sealed = now;
    addSubagent("agent-4", "Test");
    stopFailure("agent-4");
    advance(30);
    // Set by hand so that the tick sees an ended turn and seals without another Stop event.
    snapshot.turnEndSeen = true;
    tick();
    // agent-1 keeps its old time although the seal ran again. That time links a death to its
    // failure, so rewriting it would cut the link.
    EXPECT_EQ(snapshot.reapedSubagentDeaths.at("agent-1").sealedAt, sealed);
    EXPECT_EQ(snapshot.reapedSubagentDeaths.at("agent-4").sealedAt, now);
}

TEST_F(SubagentDeaths, aLimitStallWithdrawsAFailureMadeOfExactlyTheSealedDeaths) {
    const std::string explore = "subagent Explore stopped responding";
    const std::string plan = "subagent Plan stopped: bad thing";
    struct Case {
        std::string name;
        std::string reason;
        bool sealedAtFailureTime = true;
        bool withdrawn = false;
    };
    // The failure's reason is the deaths' reasons joined by "; ". It is withdrawn when its parts
    // are exactly the sealed ones, in whatever order. An extra, missing or repeated part keeps it,
    // and so does a seal time of 61 seconds against a failure at 60.
    const std::vector<Case> cases{
        {"same order", explore + "; " + plan, true, true},
        {"other order", plan + "; " + explore, true, true},
        {"a third part", explore + "; " + plan + "; something else", true, false},
        {"one part missing", explore, true, false},
        {"a reason twice", explore + "; " + explore, true, false},
        {"another seal time", explore + "; " + plan, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        snapshot = SessionSnapshot{t0, clock};
        const TimePoint failedAt = addingSeconds(t0, 60);
        const TimePoint sealedAt = c.sealedAtFailureTime ? failedAt : addingSeconds(t0, 61);
        // The sealed state is written directly, which lets a row choose a seal time that differs
        // from the failure's.
        snapshot.reapedSubagentDeaths.insert_or_assign("agent-1",
                                                       ReapedSubagentDeath("Explore", explore, true, sealedAt));
        snapshot.reapedSubagentDeaths.insert_or_assign("agent-2", ReapedSubagentDeath("Plan", plan, true, sealedAt));
        snapshot.failure = FailureInfo{c.reason, std::nullopt, failedAt};
        snapshot.status = AgentActivity::needsInput;

        engine.apply(StatusInput::limitStallDetected(*LimitStall::make("rate_limit", "limit hit", std::nullopt, now,
                                                                       LimitStall::Source::transcript),
                                                     false),
                     snapshot);
        // The stall absorbs every death it explains, whether or not the failure goes.
        EXPECT_TRUE(snapshot.reapedSubagentDeaths.at("agent-1").absorbedByLimit);
        EXPECT_TRUE(snapshot.reapedSubagentDeaths.at("agent-2").absorbedByLimit);
        EXPECT_EQ(snapshot.failure.has_value(), !c.withdrawn);
        // Nothing else is running or asking on this card, so losing the failure lets it rest. A
        // failure that stays keeps it in needsInput.
        EXPECT_EQ(snapshot.status, c.withdrawn ? AgentActivity::idle : AgentActivity::needsInput);
    }

    // An open prompt keeps the card asking once the failure is gone.
    snapshot = SessionSnapshot{t0, clock};
    // The prompt goes through the engine, so the card starts asking in the regular way before the
    // failure is laid on top.
    engine.apply(StatusInput::promptOpened(OpenPrompt{"p1", PromptKind::permission, PromptOrigin::socket, t0}),
                 snapshot);
    snapshot.reapedSubagentDeaths.insert_or_assign("agent-1", ReapedSubagentDeath("Explore", explore, true, t0));
    snapshot.failure = FailureInfo{explore, std::nullopt, t0};
    engine.apply(StatusInput::limitStallDetected(*LimitStall::make("rate_limit", "limit hit", std::nullopt, now,
                                                                   LimitStall::Source::transcript),
                                                 false),
                 snapshot);
    EXPECT_EQ(snapshot.failure, std::nullopt);
    EXPECT_EQ(snapshot.status, AgentActivity::needsInput);
}

TEST_F(SubagentDeaths, aReapedSubagentThatSpeaksAgainTakesItsDeathBack) {
    const std::string explore = "subagent Explore stopped responding";
    const std::string plan = "subagent Plan stopped responding";
    const TimePoint sealedAt = addingSeconds(t0, 60);

    // Unsealed: its reason leaves the recorded list.
    snapshot.reapedSubagentDeaths.insert_or_assign("agent-1", ReapedSubagentDeath("Explore", explore, false));
    snapshot.closedSubagentIds = {"agent-1"};
    // The same reason stands twice, as when two Explore subagents die alike. Taking back one death
    // must remove one entry, not both.
    snapshot.recordedSubagentDeaths = {plan, explore, explore};
    std::optional<ReapedSubagentDeath> undone = engine.applyCompletionFromReapedSubagent("agent-1", snapshot, now);
    EXPECT_EQ(undone, ReapedSubagentDeath("Explore", explore, false));
    EXPECT_TRUE(snapshot.closedSubagentIds.empty());
    EXPECT_TRUE(snapshot.reapedSubagentDeaths.empty());
    EXPECT_EQ(snapshot.recordedSubagentDeaths, (std::vector<std::string>{plan, explore}));

    // Never reaped: nothing.
    EXPECT_EQ(engine.applyCompletionFromReapedSubagent("agent-1", snapshot, now), std::nullopt);

    // Sealed into a failure with another death: the failure keeps the other part.
    snapshot = SessionSnapshot{t0, clock};
    snapshot.status = AgentActivity::needsInput;
    snapshot.reapedSubagentDeaths.insert_or_assign("agent-1", ReapedSubagentDeath("Explore", explore, true, sealedAt));
    snapshot.reapedSubagentDeaths.insert_or_assign("agent-2", ReapedSubagentDeath("Plan", plan, true, sealedAt));
    snapshot.failure = FailureInfo{plan + "; " + explore, "retry", sealedAt};
    undone = engine.applyCompletionFromReapedSubagent("agent-1", snapshot, now);
    ASSERT_TRUE(undone);
    // Only the returning subagent's part is cut out. The hint and the time stay, and the time
    // must, because agent-2's death is still matched to the failure by it.
    EXPECT_EQ(snapshot.failure, (FailureInfo{plan, "retry", sealedAt}));
    EXPECT_EQ(snapshot.status, AgentActivity::needsInput);

    // The last part going takes the failure with it, and the card follows what still runs.
    addSubagent("agent-2", "Plan", AgentActivity::working);
    undone = engine.applyCompletionFromReapedSubagent("agent-2", snapshot, now);
    ASSERT_TRUE(undone);
    EXPECT_EQ(snapshot.failure, std::nullopt);
    EXPECT_FALSE(snapshot.failureAcknowledged);
    EXPECT_EQ(snapshot.status, AgentActivity::working);

    // A failure pinned at another time is not made of the death.
    snapshot = SessionSnapshot{t0, clock};
    snapshot.status = AgentActivity::needsInput;
    snapshot.reapedSubagentDeaths.insert_or_assign("agent-1", ReapedSubagentDeath("Explore", explore, true, sealedAt));
    // The failure is from t0, the seal from 60 seconds later. The texts are identical, yet the
    // times differ, so the death is taken back and the failure stays.
    snapshot.failure = FailureInfo{explore, std::nullopt, t0};
    ASSERT_TRUE(engine.applyCompletionFromReapedSubagent("agent-1", snapshot, now));
    EXPECT_EQ(snapshot.failure, (FailureInfo{explore, std::nullopt, t0}));
}

TEST_F(SubagentDeaths, aWithdrawnLastDeathRestsTheCardByWhatRemains) {
    const std::string explore = "subagent Explore stopped responding";
    struct Case {
        std::string name;
        bool limitStall = false;
        bool youngBackgroundWork = false;
        AgentActivity status = AgentActivity::idle;
    };
    // Once the failure goes, the card takes its status from what is left. Background work alone
    // gives workingBackground, but a limit stall outranks it, so the last row rests at idle
    // although the same task exists.
    const std::vector<Case> cases{
        {"nothing runs", false, false, AgentActivity::idle},
        {"background work", false, true, AgentActivity::workingBackground},
        {"a limit stall", true, true, AgentActivity::idle},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        snapshot = SessionSnapshot{t0, clock};
        snapshot.status = AgentActivity::needsInput;
        snapshot.reapedSubagentDeaths.insert_or_assign("agent-1", ReapedSubagentDeath("Explore", explore, true, t0));
        snapshot.failure = FailureInfo{explore, std::nullopt, t0};
        if (c.limitStall) {
            snapshot.limitStall = LimitStall::make("rate_limit", "limit hit", std::nullopt, t0, LimitStall::Source::transcript);
        }
        if (c.youngBackgroundWork) {
            // Started at the current time, so its age is zero and far below the 3600 seconds of
            // backgroundWorkRestAfter.
            snapshot.backgroundTasks = {BackgroundTask("toolu_1", "b1", "server", t0, false, false, false)};
        }
        ASSERT_TRUE(engine.applyCompletionFromReapedSubagent("agent-1", snapshot, now));
        EXPECT_EQ(snapshot.failure, std::nullopt);
        EXPECT_EQ(snapshot.status, c.status);
    }
}

TEST_F(SubagentDeaths, progressMigrationSeedsTheLedgerFromWhatIsKnown) {
    addSubagent("b-idle", "Plan", AgentActivity::idle);
    addSubagent("a-working", "Explore", AgentActivity::working);
    snapshot.reapedSubagentDeaths.insert_or_assign("c-limit", ReapedSubagentDeath("Review", "r", false, std::nullopt, true));
    snapshot.reapedSubagentDeaths.insert_or_assign("d-dead", ReapedSubagentDeath("Test", "r", true, t0));
    // This id is also on the roster as a working Explore. The living subagent wins over the old
    // death, so the entry is expected to be running with the type Explore.
    snapshot.reapedSubagentDeaths.insert_or_assign("a-working", ReapedSubagentDeath("Old", "r", true, t0));
    snapshot.migrateObservedSubagentProgress();
    ASSERT_TRUE(snapshot.subagentProgress);
    EXPECT_EQ(snapshot.subagentProgress->scope(), ProgressScope::conversation);
    EXPECT_EQ(snapshot.subagentProgress->batch(), "conversation");

    struct Expected {
        std::string id;
        ProgressOutcome outcome;
        bool provisional;
        std::string type;
    };
    // Entries come in id order across roster and deaths. A working subagent is running, while an
    // idle one is unknown because nothing tells how it ended. A death absorbed by the limit is
    // unknown as well, and another death is stopped but provisional.
    const std::vector<Expected> expected{
        {"a-working", ProgressOutcome::running, false, "Explore"},
        {"b-idle", ProgressOutcome::unknown, false, "Plan"},
        {"c-limit", ProgressOutcome::unknown, false, "Review"},
        {"d-dead", ProgressOutcome::stopped, true, "Test"},
    };
    const std::vector<ProgressEntry>& entries = snapshot.subagentProgress->entries();
    ASSERT_EQ(entries.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].id);
        // The first part is the card's source, which is claude on a card built without naming one.
        EXPECT_EQ(entries[i].key, (ProgressChildKey{"claude", expected[i].id, expected[i].id}));
        EXPECT_EQ(entries[i].work, "observed:" + expected[i].id);
        EXPECT_EQ(entries[i].outcome, expected[i].outcome);
        EXPECT_EQ(entries[i].reaperProvisional, expected[i].provisional);
        EXPECT_EQ(entries[i].typeLabel, expected[i].type);
        // Seeding copies known state and is no event, so no domain has a stamp yet. The first real
        // removal therefore starts its stream at 1.
        EXPECT_TRUE(entries[i].lastByDomain.empty());
    }

    // A ledger already there is left alone.
    const SubagentProgress before = *snapshot.subagentProgress;
    addSubagent("e-new", "New");
    snapshot.migrateObservedSubagentProgress();
    // The new subagent on the roster does not show up, which proves that a second migration adds
    // nothing.
    EXPECT_EQ(*snapshot.subagentProgress, before);

    // Even an empty card gets a ledger.
    snapshot = SessionSnapshot{t0, clock};
    snapshot.migrateObservedSubagentProgress();
    ASSERT_TRUE(snapshot.subagentProgress);
    EXPECT_TRUE(snapshot.subagentProgress->entries().empty());
}

TEST_F(SubagentDeaths, progressRemovalsAndRosterLossStampTheLedger) {
    addSubagent("agent-1", "Explore");
    // The card has no ledger yet, so this call has to seed one from the roster before it can stamp
    // agent-1.
    snapshot.observeSubagentProgressRemoval("agent-1", ProgressFactKind::unconfirmed);
    snapshot.observeSubagentProgressRemoval("agent-1", ProgressFactKind::reaped);
    // An id that is neither on the roster nor among the deaths leaves no entry behind.
    snapshot.observeSubagentProgressRemoval("nobody", ProgressFactKind::reaped);
    const ProgressEntry entry = *progressOf("agent-1");
    ASSERT_EQ(entry.lastByDomain.count("reaper"), 1u);
    // Unconfirmed and reaped share the reaper stream, so the second call gives sequence 2, and the
    // stamp's id ends in the same number. The outcome follows the later call: stopped.
    EXPECT_EQ(entry.lastByDomain.at("reaper"),
              (ProgressStamp{"reaper", 2, "observed:agent-1:2", std::nullopt}));
    EXPECT_EQ(entry.outcome, ProgressOutcome::stopped);
    EXPECT_FALSE(progressOf("nobody"));

    snapshot.observeSubagentProgressRemoval("agent-1", ProgressFactKind::stopped);
    // A stopped fact goes to its own stream, which counts from 1 regardless of the two stamps in
    // reaper.
    EXPECT_EQ(progressOf("agent-1")->lastByDomain.at("hook-failure"),
              (ProgressStamp{"hook-failure", 1, "observed:agent-1:1", std::nullopt}));

    // Losing the roster leaves running entries unconfirmed.
    snapshot = SessionSnapshot{t0, clock};
    // With an empty roster this makes no ledger, unlike a direct migration, which creates an empty
    // one.
    snapshot.observeSubagentRosterLost();
    EXPECT_FALSE(snapshot.subagentProgress) << "nothing to migrate, so no ledger is made";
    addSubagent("agent-1", "Explore");
    // Now there is something to seed: agent-1 enters the ledger as running and is turned to
    // unknown in the same call, since a lost roster does not say how it ended.
    snapshot.observeSubagentRosterLost();
    EXPECT_EQ(progressOf("agent-1")->outcome, ProgressOutcome::unknown);
}
