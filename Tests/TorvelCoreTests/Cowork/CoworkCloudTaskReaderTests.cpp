/*
 * Checks how the task lists inside a saved query cache become cloud tasks. The helpers nest
 * literals the way the reader expects them: row makes one task object, listQuery wraps rows as the
 * data of a query, cache puts the queries under clientState, and listOf hands the whole to the
 * reader. The tests follow lists through filtering, merging, sorting and the summary line, then
 * check the id, time and row parsers on their own. A system source is also fed several kinds of
 * cache reading, to pin the outcome that each leads to.
 */
#include "TorvelCore/Cowork/CoworkCloudTaskReader.h"
#include "TorvelCore/Cowork/SystemCoworkCloudTaskSource.h"

#include "TorvelCore/Support/InternetDateTime.h"

#include "Support/DesktopStore/V8Literals.h"

#include <gtest/gtest.h>

#include <limits>

using namespace torvel;
using namespace torvel::testing::V8Literals;
using LiveStatus = CoworkCloudTask::LiveStatus;

namespace {

V8Value cache(V8Value::Elements queries) {
    return obj({{"buster", str("b")}, {"clientState", obj({{"queries", arr(std::move(queries))}})}});
}

// Leaving out updated omits dataUpdatedAt altogether, which is how the merge tests get an undated
// list. The default key has one part; callers pass a longer one to test which queries count as
// task lists.
V8Value listQuery(V8Value data, std::optional<V8Value> updated = std::nullopt, V8Value::Elements key = {str("cowork-remote-sessions")}) {
    V8Value::Entries state{{"data", std::move(data)}};
    if (updated) state.push_back({"dataUpdatedAt", *updated});
    return obj({{"queryKey", arr(std::move(key))}, {"state", obj(std::move(state))}});
}

// Entries in more follow sessionId, so a test names just the fields it cares about.
V8Value row(std::string id, V8Value::Entries more = {}) {
    V8Value::Entries entries{{"sessionId", str(std::move(id))}};
    entries.insert(entries.end(), more.begin(), more.end());
    return obj(std::move(entries));
}

CoworkCloudTaskList listOf(V8Value::Elements queries) { return CoworkCloudTaskReader::list(cache(std::move(queries))); }

} // namespace

TEST(CoworkCloudTaskReader, readsTheTaskListsOfTheCacheSortedById) {
    // The third and fourth queries must leave no trace: a key whose third part is false, and one
    // with another first part, are passed over without counting as rejected or unrecognised. The
    // second query shows that rows may also sit under a sessions member.
    const CoworkCloudTaskList list = listOf({
        listQuery(arr({row("session_abc", {{"liveStatus", str("awaiting")}, {"title", str("Fix\u2028the  build")}}),
                       row("cse_Zed", {{"isRunning", boolean(true)}, {"model", str("  opus  ")}, {"isArchived", boolean(true)}}),
                       row("bad id"), str("not a row")})),
        listQuery(obj({{"sessions", arr({row("cse_staging_q1", {{"isRunning", boolean(false)}, {"attachedChatUuid", str("ABC-DEF")}})})}}),
                  std::nullopt, {str("cowork-remote-sessions"), str("org"), boolean(true)}),
        listQuery(arr({row("cse_skipped")}), std::nullopt, {str("cowork-remote-sessions"), str("org"), boolean(false)}),
        listQuery(arr({row("cse_other")}), std::nullopt, {str("cowork-sessions")}),
    });
    EXPECT_TRUE(list.isSaved);
    // The two rejects are the id with a space in it and the string that stands where a row should
    // be. Neither costs the valid rows beside them.
    EXPECT_EQ(list.rejectedRows, 2);
    EXPECT_EQ(list.unrecognisedLists, 0);
    ASSERT_EQ(list.tasks.size(), 3u);
    EXPECT_EQ(list.tasks[0].sessionId, "cse_Zed");  // capitals sort first
    EXPECT_EQ(list.tasks[0].liveStatus, LiveStatus::running);
    EXPECT_EQ(list.tasks[0].model, "opus");
    EXPECT_TRUE(list.tasks[0].isArchived);
    // Saved as session_abc: ids are normalised before they are sorted and compared.
    EXPECT_EQ(list.tasks[1].sessionId, "cse_abc");
    EXPECT_EQ(list.tasks[1].liveStatus, LiveStatus::awaiting);
    // The line separator U+2028 and the double blank each shrink to one space, so a title stays on
    // one line.
    EXPECT_EQ(list.tasks[1].title, "Fix the build");
    EXPECT_EQ(list.tasks[2].sessionId, "cse_staging_q1");
    EXPECT_EQ(list.tasks[2].liveStatus, LiveStatus::idle);
    EXPECT_EQ(list.tasks[2].attachedChatId, "abc-def");
    EXPECT_EQ(CoworkCloudTaskReader::summaryLine(CoworkCloudReading::list(list)),
              "cloud tasks read: list=saved tasks=3 running=1 awaiting=1 idle=1 unknown=0 inArchive=1 rejected=2 unrecognisedLists=0");
}

TEST(CoworkCloudTaskReader, keepsOfOneIdTheTaskOfTheListFetchedLast) {
    const auto titled = [](std::string title) { return arr({row("cse_a", {{"title", str(std::move(title))}})}); };
    struct Case {
        const char* name;
        std::optional<V8Value> first;
        std::optional<V8Value> second;
        std::string title;
    };
    // A later dataUpdatedAt wins, whatever the order in the cache: 3000 beats 2000 although it
    // comes first. On a tie, or with no dates, the list met first keeps the id, and a dated list
    // beats an undated one.
    const Case cases[] = {
        {"the second later", num(1000), num(2000), "second"},
        {"the first later", num(3000), num(2000), "first"},
        {"at once", num(2000), num(2000), "first"},
        {"neither dated", std::nullopt, std::nullopt, "first"},
        {"only the second dated", std::nullopt, num(2000), "second"},
    };
    for (const Case& c : cases) {
        const CoworkCloudTaskList list = listOf({listQuery(titled("first"), c.first), listQuery(titled("second"), c.second)});
        ASSERT_EQ(list.tasks.size(), 1u) << c.name;
        EXPECT_EQ(list.tasks[0].title, c.title) << c.name;
        // A duplicate that loses is dropped without being counted as a rejected row.
        EXPECT_EQ(list.rejectedRows, 0) << c.name;
    }
    // Within one list there is no date to tell rows apart, so the first row of an id stays.
    const CoworkCloudTaskList sameQuery = listOf({listQuery(arr({row("cse_a", {{"title", str("one")}}), row("cse_a", {{"title", str("two")}})}))});
    EXPECT_EQ(sameQuery.tasks.at(0).title, "one");
}

TEST(CoworkCloudTaskReader, countsListsItCannotReadAndWordsEachReading) {
    // A matching key is enough for isSaved, even with no state to read. The summary then says
    // unrecognised instead of saved, because no list could be read.
    const CoworkCloudTaskList stateless = listOf({obj({{"queryKey", arr({str("cowork-remote-sessions")})}})});
    EXPECT_TRUE(stateless.isSaved);
    EXPECT_EQ(stateless.unrecognisedLists, 1);
    EXPECT_EQ(CoworkCloudTaskReader::summaryLine(CoworkCloudReading::list(stateless)),
              "cloud tasks read: list=unrecognised tasks=0 running=0 awaiting=0 idle=0 unknown=0 inArchive=0 rejected=0 unrecognisedLists=1");
    // Four lists fail in four ways: a state that is a number, sessions that are a string, data
    // that is a number, and a state without data. The fifth is a proper array whose one row has a
    // bad id, so it adds to the rejected rows instead.
    const CoworkCloudTaskList withRejected = listOf({obj({{"queryKey", arr({str("cowork-remote-sessions")})}, {"state", num(1)}}),
                                                     listQuery(obj({{"sessions", str("x")}})), listQuery(num(3)),
                                                     obj({{"queryKey", arr({str("cowork-remote-sessions")})}, {"state", obj({})}}),
                                                     listQuery(arr({row("nope")}))});
    EXPECT_EQ(withRejected.unrecognisedLists, 4);
    EXPECT_EQ(withRejected.rejectedRows, 1);
    // The first 35 characters end right after "tasks=". One readable list is enough for the word
    // saved, though four others failed and no task came out.
    EXPECT_EQ(CoworkCloudTaskReader::summaryLine(CoworkCloudReading::list(withRejected)).substr(0, 35),
              "cloud tasks read: list=saved tasks=");

    const SystemCoworkCloudTaskSource source;
    EXPECT_EQ(CoworkCloudTaskReader::summaryLine(source.reading(ReactQueryCacheReading::absent())), "cloud tasks read: list=not-saved");
    // A cache that decodes but has no clientState is worded like an absent one.
    EXPECT_EQ(CoworkCloudTaskReader::summaryLine(source.reading(ReactQueryCacheReading::decoded(obj({{"buster", str("b")}})))),
              "cloud tasks read: list=not-saved");
    EXPECT_EQ(CoworkCloudTaskReader::summaryLine(source.reading(ReactQueryCacheReading::unreadable())), "cloud tasks read: list=unreadable");
    // Signed out gives the silent reading, kept apart from not-saved and unreadable.
    EXPECT_EQ(source.reading(ReactQueryCacheReading::signedOut()), CoworkCloudReading::silent());
    const CoworkCloudReading one = source.reading(ReactQueryCacheReading::decoded(
        cache({listQuery(arr({row("cse_abc", {{"liveStatus", str("awaiting")}})}))})));
    EXPECT_EQ(CoworkCloudTaskReader::summaryLine(one),
              "cloud tasks read: list=saved tasks=1 running=0 awaiting=1 idle=0 unknown=0 inArchive=0 rejected=0 unrecognisedLists=0");
}

TEST(CoworkCloudTaskReader, normalisesIds) {
    const std::string sixtyFour(64, 'a');
    struct Case {
        std::string id;
        std::optional<std::string> normalised;
    };
    // A session_ prefix becomes cse_, and an optional staging_ part is kept. What follows must be
    // 1 to 64 ASCII letters or digits, and staging_ does not use up that length: 64 characters
    // pass after either prefix, 65 after cse_ do not. The prefix is matched by case, and the case
    // of the rest is preserved.
    const Case cases[] = {
        {"session_abc", "cse_abc"},
        {"cse_ABC123", "cse_ABC123"},
        {"cse_staging_ab", "cse_staging_ab"},
        {"session_staging_ab", "cse_staging_ab"},
        {"cse_" + sixtyFour, "cse_" + sixtyFour},
        {"cse_" + sixtyFour + "a", std::nullopt},
        {"cse_staging_" + sixtyFour, "cse_staging_" + sixtyFour},
        {"cse_", std::nullopt},
        {"cse_staging_", std::nullopt},
        {"cse_a-b", std::nullopt},
        {"cse_a_b", std::nullopt},
        {"cse_\u00E9", std::nullopt},
        {"task_abc", std::nullopt},
        {"CSE_abc", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(CoworkCloudTaskReader::normalisedId(c.id), c.normalised) << c.id;
}

TEST(CoworkCloudTaskReader, readsTimesAsSecondsMillisecondsOrText) {
    const TimePoint moment = *InternetDateTime::parse("2025-01-31T09:05:00Z", false);
    // This moment is 1738314300 seconds, or 1738314300000 as milliseconds. The reader has no unit
    // to go by, so the size of a plain number has to tell the two apart.
    const double seconds = secondsSince1970(moment);
    const auto plus = [&](int milliseconds) { return moment + std::chrono::milliseconds(milliseconds); };
    struct Case {
        const char* name;
        V8Value value;
        std::optional<TimePoint> time;
    };
    // Zero, negative and non-finite numbers give no time instead of a date at or before 1970. Text
    // may carry a fraction, of which .123456 comes back as 123 milliseconds, but a dot with no
    // digit after it is refused.
    const Case cases[] = {
        {"seconds", num(seconds), moment},
        {"milliseconds", num(seconds * 1000), moment},
        {"an integer", integer(static_cast<std::int64_t>(seconds)), moment},
        {"a date", V8Value::date(seconds * 1000), moment},
        {"zero", num(0), std::nullopt},
        {"negative", num(-5), std::nullopt},
        {"infinite", num(std::numeric_limits<double>::infinity()), std::nullopt},
        {"NaN", num(std::numeric_limits<double>::quiet_NaN()), std::nullopt},
        {"whole text", str("2025-01-31T09:05:00Z"), moment},
        {"one fraction digit", str("2025-01-31T09:05:00.5Z"), plus(500)},
        {"six fraction digits", str("2025-01-31T09:05:00.123456Z"), plus(123)},
        {"a dot before the zone", str("2025-01-31T09:05:00.Z"), std::nullopt},
        {"a boolean", boolean(true), std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(CoworkCloudTaskReader::date(c.value), c.time) << c.name;
}

TEST(CoworkCloudTaskReader, readsEachFieldOfARow) {
    const auto task = [](V8Value::Entries more) { return CoworkCloudTaskReader::task(row("cse_a", std::move(more)), std::nullopt); };
    // A liveStatus string that is not known, here because of its capital, leaves the status open
    // and does not fall back to isRunning. The fallback applies when liveStatus is not a string,
    // as on the next line.
    EXPECT_EQ(task({{"liveStatus", str("Running")}, {"isRunning", boolean(true)}})->liveStatus, std::nullopt);
    EXPECT_EQ(task({{"liveStatus", num(1)}, {"isRunning", boolean(true)}})->liveStatus, LiveStatus::running);
    EXPECT_EQ(task({{"isRunning", str("yes")}})->liveStatus, std::nullopt);
    std::string cut(40, 't');
    cut.append("\u2026");
    // Of 45 characters 40 stay and an ellipsis is added, while a model name is cut at 64 with no
    // mark.
    EXPECT_EQ(task({{"title", str(std::string(45, 't'))}})->title, cut);
    EXPECT_EQ(task({{"title", str(" \n ")}})->title, std::nullopt);
    EXPECT_EQ(task({{"model", str(std::string(70, 'm'))}})->model, std::string(64, 'm'));
    EXPECT_EQ(task({{"model", str("   ")}})->model, std::nullopt);
    EXPECT_EQ(task({{"attachedChatUuid", str("")}})->attachedChatId, std::nullopt);
    // Flags count when they are real booleans; the text "true" leaves the task unarchived.
    EXPECT_FALSE(task({{"isArchived", str("true")}})->isArchived);
    EXPECT_FALSE(CoworkCloudTaskReader::task(obj({{"sessionId", num(1)}}), std::nullopt));
    // A card id needs both the cowork: prefix and a cloud task id after it, so cowork:vm and the
    // same id under claudechat: are refused.
    EXPECT_TRUE(CoworkCloudTask::isCardId("cowork:cse_abc"));
    EXPECT_FALSE(CoworkCloudTask::isCardId("cowork:vm"));
    EXPECT_FALSE(CoworkCloudTask::isCardId("claudechat:cse_abc"));
}
