/*
 * Checks the one-line summary of a read, the text form of its enums and the equality of reports.
 * The first test fills summaries field by field and compares the whole log line; the second turns
 * raw values into cases and back; the third builds reports that differ in one member and asks
 * whether they compare as different and whether the cache counts as signed out.
 */
#include "TorvelCore/Claudechat/ClaudechatReadReport.h"

#include "Support/DesktopStore/V8Literals.h"

#include <gtest/gtest.h>

using namespace torvel;
using Summary = ClaudechatReadSummary;

TEST(ClaudechatReadSummary, writesOneLineOfTheReadInEitherForm) {
    // Nearly each count has a number of its own, so two fields swapped in the line would show;
    // queries and storeAged share 7. The -8 shows that a negative count is written as it is.
    Summary counted;
    counted.store = Summary::Store::decoded;
    counted.shape = Summary::Shape::conversationStore;
    counted.queries = 7;
    counted.treeTranscripts = 1;
    counted.hubTranscripts = 2;
    counted.hubRejected = 3;
    counted.storeTranscripts = 4;
    counted.storeMeta = 5;
    counted.storeTrees = 6;
    counted.storeAged = 7;
    counted.storeSkipped = -8;
    counted.listRows = 9;
    counted.rowOnly = 10;
    counted.qualifying = 11;
    counted.fresh = 12;
    counted.running = 13;
    counted.archivedSkipped = 14;
    counted.windowMinutes = 30;
    Summary signedOut;
    signedOut.store = Summary::Store::decoded;
    signedOut.queries = 7;
    signedOut.windowMinutes = 30;
    signedOut.signedOut = true;
    // Keeps all the counts of the decoded summary, yet its expected line ends after the window:
    // counts are written only for a decoded store.
    Summary undecodable = counted;
    undecodable.store = Summary::Store::undecodable;
    // The store is left at its default, which the line shows as absent. The signedOut mark is
    // still written there, after the window.
    Summary absentSignedOut;
    absentSignedOut.windowMinutes = 30;
    absentSignedOut.signedOut = true;
    struct Case {
        Summary summary;
        std::string line;
    };
    const Case cases[] = {
        {Summary{.windowMinutes = 30}, "claudechat read: store=absent window=30m"},
        {undecodable, "claudechat read: store=undecodable window=30m"},
        {absentSignedOut, "claudechat read: store=absent window=30m signedOut=1"},
        {signedOut,
         "claudechat read: store=decoded shape=unknown queries=7 transcripts(tree=0 hub=0 hubRejected=0 store=0) "
         "conversationStore(meta=0 trees=0 aged=0 skipped=0) listRows=0 rowOnly=0 qualifying=0 fresh=0 running=0 "
         "archivedSkipped=0 window=30m signedOut=1"},
        {counted,
         "claudechat read: store=decoded shape=conversation-store queries=7 transcripts(tree=1 hub=2 hubRejected=3 "
         "store=4) conversationStore(meta=5 trees=6 aged=7 skipped=-8) listRows=9 rowOnly=10 qualifying=11 fresh=12 "
         "running=13 archivedSkipped=14 window=30m"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.summary.logLine(), c.line);
}

TEST(ClaudechatReadSummary, readsItsCasesFromTheirRawValuesOnly) {
    EXPECT_EQ(fromRaw<Summary::Shape>("conversation-store"), Summary::Shape::conversationStore);
    // The raw value is the hyphenated text of the log line, not the C++ name of the case, and
    // "Decoded" below shows that upper and lower case matter.
    EXPECT_EQ(fromRaw<Summary::Shape>("conversationStore"), std::nullopt);
    // The case ends in an underscore because `new` is a C++ keyword; its raw value has none.
    EXPECT_EQ(fromRaw<Summary::Shape>("new"), Summary::Shape::new_);
    EXPECT_EQ(fromRaw<Summary::Store>("undecodable"), Summary::Store::undecodable);
    EXPECT_EQ(fromRaw<Summary::Store>("Decoded"), std::nullopt);
    for (const auto shape : {Summary::Shape::old, Summary::Shape::new_, Summary::Shape::unknown, Summary::Shape::conversationStore}) {
        EXPECT_EQ(fromRaw<Summary::Shape>(rawValue(shape)), shape);
    }
}

TEST(ClaudechatReadReport, tellsAbsentFromEmptyAndOneCacheFromAnother) {
    using namespace torvel::testing::V8Literals;
    const ClaudechatReadReport absent{std::nullopt, std::nullopt, ReactQueryCacheReading::absent(), std::nullopt};
    ClaudechatReadReport emptyAsking = absent;
    // emplace() puts an empty collection into the optional. That means the read found nothing,
    // which has to differ from nullopt, where there was nothing to read.
    emptyAsking.askingConversations.emplace();
    ClaudechatReadReport emptyList = absent;
    emptyList.conversations.emplace();
    EXPECT_NE(absent, emptyAsking);
    EXPECT_NE(absent, emptyList);
    // Guards the two checks above, which an equality that is never true would also pass.
    EXPECT_EQ(absent, absent);
    EXPECT_NE(ReactQueryCacheReading::decoded(str("a")), ReactQueryCacheReading::decoded(str("b")));
    EXPECT_EQ(ReactQueryCacheReading::decoded(str("a")), ReactQueryCacheReading::decoded(str("a")));
    EXPECT_NE(ReactQueryCacheReading::absent(), ReactQueryCacheReading::unreadable());
    // A cache that decodes to null is still a decoded one: only the signedOut reading makes the
    // report signed out, not a missing, unreadable or empty cache.
    for (const ReactQueryCacheReading& reading : {ReactQueryCacheReading::decoded(null()), ReactQueryCacheReading::absent(),
                                                  ReactQueryCacheReading::unreadable()}) {
        EXPECT_FALSE((ClaudechatReadReport{std::nullopt, std::nullopt, reading, std::nullopt}.cacheIsSignedOut()));
    }
    EXPECT_TRUE((ClaudechatReadReport{std::nullopt, std::nullopt, ReactQueryCacheReading::signedOut(), std::nullopt}.cacheIsSignedOut()));
}
