/*
 * Checks the stored JSON forms of origin records and of the window and context types used with
 * them. Optional fields are written only when present, and reading gives no value when a required
 * key is absent or a present one is malformed. A window contains records, so a single unreadable
 * record makes the whole window unreadable.
 */
#include "TorvelCore/Status/Done/DoneOriginRecord.h"
#include "TorvelCore/Status/Done/TranscriptOriginContext.h"
#include "TorvelCore/Status/Done/TranscriptOriginWindow.h"
#include "TorvelCore/Support/ISO8601.h"

#include <gtest/gtest.h>

using namespace torvel;

namespace {
// Everything but revision and kind keeps its default, which for completesTurn is false and for the
// optional fields is empty.
DoneOriginRecord bareRecord(std::uint64_t revision, DoneActivityKind kind) {
    DoneOriginRecord record;
    record.revision = revision;
    record.kind = kind;
    return record;
}
} // namespace

// Walking the list of kinds covers each listed one without naming it. Near misses in case or
// spelling, and the empty text, must give no value.
TEST(DoneActivityKind, readsBackEveryCaseNameAndNothingElse) {
    for (DoneActivityKind kind : allDoneActivityKinds) EXPECT_EQ(fromRaw<DoneActivityKind>(rawValue(kind)), kind);
    EXPECT_EQ(rawValue(DoneActivityKind::backgroundReceipt), "backgroundReceipt");
    for (const char* text : {"ToolStart", "tool_start", "", "human"}) EXPECT_FALSE(fromRaw<DoneActivityKind>(text)) << text;
}

TEST(DoneOriginRecord, storedFormWritesOnlyPresentKeysAndReadsThemBack) {
    DoneOriginRecord full;
    // The largest 64-bit unsigned value, which must come back exactly and not through a signed or
    // floating-point number.
    full.revision = 18446744073709551615u;
    full.occurredAt = ISO8601::parse("2025-03-01T09:15:02Z");
    full.kind = DoneActivityKind::childEnd;
    full.work = "turn-3";
    full.completesTurn = true;
    full.childID = "agent-1";
    full.childKind = ProgressFactKind::reaped;
    full.eventID = "ev";
    full.causalID = "c2";
    full.causalParentID = "c1";
    full.needsTurnContext = true;
    const JSON stored = JSON::parse(R"({"revision":18446744073709551615,"occurredAt":"2025-03-01T09:15:02Z",
        "kind":"childEnd","work":"turn-3","completesTurn":true,"childID":"agent-1","childKind":"reaped",
        "eventID":"ev","causalID":"c2","causalParentID":"c1","needsTurnContext":true})");
    EXPECT_EQ(full.toJSON(), stored);
    EXPECT_EQ(DoneOriginRecord::fromJSON(stored), full);

    // completesTurn is written even when false because reading requires the key, whereas
    // needsTurnContext is left out when it is not set.
    const DoneOriginRecord bare = bareRecord(7, DoneActivityKind::refresh);
    EXPECT_EQ(bare.toJSON(), JSON::parse(R"({"revision":7,"kind":"refresh","completesTurn":false})"));
    const auto read = DoneOriginRecord::fromJSON(bare.toJSON());
    ASSERT_TRUE(read);
    EXPECT_FALSE(read->work);
    EXPECT_FALSE(read->occurredAt);
}

// An optional key may be absent, but not wrong: an unknown childKind or a numeric work rejects the
// record instead of being read as absent.
TEST(DoneOriginRecord, aRecordMissingARequiredKeyOrWithAnUnknownKindDoesNotRead) {
    for (const char* text : {
             R"({"kind":"toolStart","completesTurn":false})",
             R"({"revision":1,"completesTurn":false})",
             R"({"revision":1,"kind":"toolStart"})",
             R"({"revision":1,"kind":"toolstart","completesTurn":false})",
             R"({"revision":-1,"kind":"toolStart","completesTurn":false})",
             R"({"revision":1,"kind":"toolStart","completesTurn":false,"childKind":"born"})",
             R"({"revision":1,"kind":"toolStart","completesTurn":false,"work":5})",
         }) {
        EXPECT_FALSE(DoneOriginRecord::fromJSON(JSON::parse(text))) << text;
    }
}

TEST(TranscriptOriginWindow, storedFormsOfTheWindowAndTheContextRoundTripAndNeedEveryKey) {
    const TranscriptOriginWindow window{"e1", 512, {bareRecord(100, DoneActivityKind::toolStart),
                                                    bareRecord(200, DoneActivityKind::newAsk)}};
    EXPECT_EQ(TranscriptOriginWindow::fromJSON(window.toJSON()), window);
    EXPECT_FALSE(TranscriptOriginWindow::fromJSON(JSON::parse(R"({"epoch":"e1","end":5})")));
    // The window's own keys are all there; it fails because the nested record lacks kind and
    // completesTurn.
    EXPECT_FALSE(TranscriptOriginWindow::fromJSON(JSON::parse(R"({"epoch":"e1","end":5,"records":[{"revision":1}]})")));

    const TranscriptOriginContext context{"e1", 4096};
    EXPECT_EQ(context.toJSON(), JSON::parse(R"({"epoch":"e1","baseOffset":4096})"));
    EXPECT_EQ(TranscriptOriginContext::fromJSON(context.toJSON()), context);
    EXPECT_FALSE(TranscriptOriginContext::fromJSON(JSON::parse(R"({"epoch":"e1"})")));
}
