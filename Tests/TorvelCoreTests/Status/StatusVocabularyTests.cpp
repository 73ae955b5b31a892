/*
 * Pins the raw values of the status enums and the equality rules of side effects. Tables pair enum
 * cases with their text, and loops check them in both directions through rawValue and fromRaw,
 * whose template argument picks the enum to read. Activities are also mapped to a bucket, and
 * buckets have integer raw values that give them their order. The tests share no state and can run
 * in any order.
 */
#include "TorvelCore/Status/AgentActivity.h"
#include "TorvelCore/Status/PromptKind.h"
#include "TorvelCore/Status/PromptOrigin.h"
#include "TorvelCore/Status/Engine/SideEffect.h"
#include "TorvelCore/Status/StatusBucket.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace torvel;

TEST(StatusVocabulary, activitiesRoundTripThroughTheirRawTextAndFallIntoTheirBuckets) {
    struct Case {
        AgentActivity activity;
        std::string raw;
        StatusBucket bucket;
    };
    // Row order matters: the loop compares each row with the entry of allAgentActivities at the
    // same index.
    const std::vector<Case> cases{
        {AgentActivity::working, "working", StatusBucket::running},
        {AgentActivity::workingBackground, "workingBackground", StatusBucket::running},
        {AgentActivity::needsInput, "needsInput", StatusBucket::needsYou},
        {AgentActivity::finishedFlare, "finishedFlare", StatusBucket::idle},
        {AgentActivity::idle, "idle", StatusBucket::idle},
    };
    // Equal sizes are needed before indexing both lists with one counter, and an activity added to
    // the list without a row here fails at this point.
    ASSERT_EQ(allAgentActivities.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].raw);
        EXPECT_EQ(allAgentActivities[i], cases[i].activity);
        EXPECT_EQ(rawValue(cases[i].activity), cases[i].raw);
        EXPECT_EQ(fromRaw<AgentActivity>(cases[i].raw), cases[i].activity);
        EXPECT_EQ(bucket(cases[i].activity), cases[i].bucket);
    }
}

TEST(StatusVocabulary, rawTextMustMatchExactly) {
    // Raw text is compared as it stands: changed case, an underscore or an outer space is enough
    // to make it read as nothing.
    for (const std::string raw : {"Working", "needs_input", "needsinput", " idle", "idle ", "", "IDLE"}) {
        SCOPED_TRACE(raw);
        EXPECT_EQ(fromRaw<AgentActivity>(raw), std::nullopt);
    }
    for (const std::string raw : {"Question", "permission ", "ask"}) {
        SCOPED_TRACE(raw);
        EXPECT_EQ(fromRaw<PromptKind>(raw), std::nullopt);
    }
    for (const std::string raw : {"child_task", "childtask", "Socket", "hook"}) {
        SCOPED_TRACE(raw);
        EXPECT_EQ(fromRaw<PromptOrigin>(raw), std::nullopt);
    }
}

TEST(StatusVocabulary, promptKindsAndOriginsRoundTripThroughTheirRawText) {
    const std::vector<std::pair<PromptKind, std::string>> kinds{{PromptKind::question, "question"},
                                                                {PromptKind::permission, "permission"}};
    for (const auto& [kind, raw] : kinds) {
        EXPECT_EQ(rawValue(kind), raw);
        EXPECT_EQ(fromRaw<PromptKind>(raw), kind);
    }
    const std::vector<std::pair<PromptOrigin, std::string>> origins{
        {PromptOrigin::socket, "socket"},         {PromptOrigin::witness, "witness"},
        {PromptOrigin::notification, "notification"}, {PromptOrigin::childTask, "childTask"},
        {PromptOrigin::elicitation, "elicitation"},
    };
    for (const auto& [origin, raw] : origins) {
        EXPECT_EQ(rawValue(origin), raw);
        EXPECT_EQ(fromRaw<PromptOrigin>(raw), origin);
    }
}

// Buckets compare by their integers, so needsYou sorts ahead of running, and running ahead of
// idle.
TEST(StatusVocabulary, bucketsOrderByRawValueAndRefuseOtherNumbers) {
    EXPECT_LT(StatusBucket::needsYou, StatusBucket::running);
    EXPECT_LT(StatusBucket::running, StatusBucket::idle);
    EXPECT_GE(StatusBucket::idle, StatusBucket::idle);
    for (int raw : {0, 1, 2}) {
        // Checked before the dereference on the next line, which needs a value.
        ASSERT_TRUE(statusBucketFromRaw(raw).has_value());
        EXPECT_EQ(rawValue(*statusBucketFromRaw(raw)), raw);
    }
    // 3 and -1 lie just outside the accepted range of 0 to 2 and give nothing; they are not
    // clamped to the nearest bucket.
    EXPECT_EQ(statusBucketFromRaw(3), std::nullopt);
    EXPECT_EQ(statusBucketFromRaw(-1), std::nullopt);
}

TEST(StatusVocabulary, sideEffectsAreEqualOnlyInTheSameCaseWithEqualPayloads) {
    EXPECT_EQ(SideEffect::setActiveSession(std::nullopt), SideEffect::setActiveSession(std::nullopt));
    EXPECT_NE(SideEffect::setActiveSession(std::nullopt), SideEffect::setActiveSession(std::string("a")));
    // An empty session id is still a payload, so it differs from having no session at all.
    EXPECT_NE(SideEffect::setActiveSession(std::string("")), SideEffect::setActiveSession(std::nullopt));
    EXPECT_EQ(SideEffect::setActiveSession(std::string("a")), SideEffect::setActiveSession(std::string("a")));
    // The payloads match here, so the difference comes from the case alone.
    EXPECT_NE(SideEffect::removeSession("s1"), SideEffect::stopMonitor("s1"));
    EXPECT_NE(SideEffect::enqueueCompletion("s1"), SideEffect::enqueueCompletion("s2"));
    EXPECT_NE(SideEffect::playSound("Stop"), SideEffect::sniffTranscriptTail("Stop"));
    EXPECT_NE(SideEffect::tryMonitorSession("s1"), SideEffect::stopMonitor("s1"));

    const SideEffect effect = SideEffect::sniffTranscriptTail("s9");
    // as returns a pointer to the payload if the effect holds that case and null otherwise, so it
    // must be tested before it is dereferenced.
    ASSERT_NE(effect.as<SideEffect::SniffTranscriptTail>(), nullptr);
    EXPECT_EQ(effect.as<SideEffect::SniffTranscriptTail>()->sessionId, "s9");
    EXPECT_EQ(effect.as<SideEffect::RemoveSession>(), nullptr);
}
