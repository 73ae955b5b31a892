/*
 * Drives two done-record logs through the same sequence of card and clock changes and requires
 * equal rows after each step. One log receives the card revisions and the other receives null, so
 * a card change or a passing of time that the first overlooks shows up as a difference. Cards,
 * revisions and both logs carry over from step to step, so reordering the steps changes what they
 * test.
 */
#include "Support/WrittenDoneRecordLog.h"

#include "TorvelCore/Session/CardRevisions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace torvel;
using torvel::testing::WrittenDoneRecordLog;

namespace {

const TimePoint born = timePointFromSecondsSince1970(1'700'000'000);
const TimePoint turnEnd = addingSeconds(born, 3'600);

TimePoint minutesAfterTurnEnd(double minutes) { return addingSeconds(turnEnd, minutes * 60); }

// A log and the rows it wrote at each step, each as "kind@id" with its quiet minutes or
// activity origin and a "*" for a first observation.
class Followed {
public:
    std::vector<std::string> step(const DoneRecordLog::Sessions& sessions, TimePoint at, const CardRevisions* revisions) {
        // Rows accumulate over the log's life, so the count taken before observing marks where
        // this step's rows begin.
        const std::size_t before = file.rows().size();
        file.log.observe(sessions, at, revisions);
        std::vector<std::string> rows;
        const std::vector<JSON> all = file.rows();
        for (std::size_t index = before; index < all.size(); ++index) {
            const JSON& row = all[index];
            std::string text = row.at("kind").get<std::string>() + "@";
            // A row holds a token made from the session id and the log's run, not the id itself.
            // Translating it back to the id makes rows of two separate logs comparable. A row for
            // a session no longer in the map would keep nothing after the "@".
            for (const auto& [id, card] : sessions) {
                if (row.at("session") == DoneRecordLog::token(id, file.log.run())) text += id;
            }
            if (row.contains("quietMinutes")) text += " " + std::to_string(row.at("quietMinutes").get<int>());
            if (row.contains("activityOrigin")) text += " " + row.at("activityOrigin").get<std::string>();
            if (row.at("firstObservation").get<bool>()) text += " *";
            rows.push_back(text);
        }
        return rows;
    }
    WrittenDoneRecordLog file;
};

// Cards and their revisions moved as the store moves them.
struct Cards {
    // Registers the arrival with the revisions and stores an idle card whose turn ended at
    // turnEnd. The returned reference lets a step adjust the card before any log observes it.
    SessionSnapshot& come(const std::string& id) {
        revisions.came(id);
        SessionSnapshot card(born, TorvelClock([] { return born; }));
        card.source = "claude";
        card.status = AgentActivity::idle;
        card.turnEndSeen = true;
        card.enteredBucketAt = turnEnd;
        return map.insert_or_assign(id, card).first->second;
    }
    // The bump comes with the access, so an edit made through the returned card is never hidden
    // from a log that relies on revisions. The id must already be in the map, since at() throws
    // otherwise.
    SessionSnapshot& write(const std::string& id) {
        revisions.bump(id);
        return map.at(id);
    }

    DoneRecordLog::Sessions map;
    CardRevisions revisions;
    TimePoint at = minutesAfterTurnEnd(1);
};

} // namespace

TEST(DoneRecordFollowed, aLogFollowingTheMovedCardsWritesWhatALogComparingEveryCardWrites) {
    // Steps that set only the time leave the revisions alone, so the following log has to notice
    // them without any card having moved. The clock also runs backwards once, from minute 27 to
    // 10, before going on to 40.
    const struct {
        const char* name;
        std::function<void(Cards&)> change;
    } steps[] = {
        {"cards come", [](Cards& cards) {
             cards.come("a");
             cards.come("b").status = AgentActivity::working;
             cards.come("c").gitFacts = SessionGitFacts{true, false, 0};
         }},
        {"time passes the first quiet threshold", [](Cards& cards) { cards.at = minutesAfterTurnEnd(6); }},
        {"time passes the next", [](Cards& cards) { cards.at = minutesAfterTurnEnd(16); }},
        {"a card is interacted with", [](Cards& cards) {
             cards.write("b").lastRealInteractionAt = minutesAfterTurnEnd(17);
             cards.at = minutesAfterTurnEnd(17);
         }},
        {"a resting card works again", [](Cards& cards) {
             cards.write("a").status = AgentActivity::working;
             cards.at = minutesAfterTurnEnd(20);
         }},
        {"it rests again", [](Cards& cards) {
             cards.write("a").status = AgentActivity::idle;
             // Goes straight to the map because write("a") has already bumped the revision in this
             // step. Entering the bucket at minute 21 means that the next step, at 27, lies six
             // minutes after it, as the first threshold step lay six minutes after turnEnd.
             cards.map.at("a").enteredBucketAt = minutesAfterTurnEnd(21);
             cards.at = minutesAfterTurnEnd(22);
         }},
        {"time passes its first threshold", [](Cards& cards) { cards.at = minutesAfterTurnEnd(27); }},
        {"the clock is set back", [](Cards& cards) { cards.at = minutesAfterTurnEnd(10); }},
        {"and runs on past the thresholds", [](Cards& cards) { cards.at = minutesAfterTurnEnd(40); }},
        {"a card is removed", [](Cards& cards) {
             // The removal is announced through bumpAll, as there is no call here for one
             // departing card.
             cards.revisions.bumpAll();
             cards.map.erase("c");
         }},
        {"every card changes", [](Cards& cards) {
             cards.revisions.bumpAll();
             for (auto& [id, card] : cards.map) card.status = AgentActivity::idle;
         }},
        {"time passes every threshold", [](Cards& cards) { cards.at = minutesAfterTurnEnd(200); }},
    };

    Cards cards;
    Followed followed;
    Followed walked;
    bool quietWritten = false;
    for (const auto& step : steps) {
        step.change(cards);
        // Revisions are settled after the step's changes and before either log observes, so both
        // see one finished state.
        cards.revisions.settle();
        const std::vector<std::string> rows = walked.step(cards.map, cards.at, nullptr);
        EXPECT_EQ(followed.step(cards.map, cards.at, &cards.revisions), rows) << step.name;
        // Two logs that wrote nothing would also agree, so the test notes whether a quiet row for
        // "a" ever appeared and requires it at the end.
        quietWritten |= std::any_of(rows.begin(), rows.end(), [](const std::string& row) { return row.starts_with("shadow_quiet@a"); });
    }
    EXPECT_TRUE(quietWritten) << "the clock alone brought quiet thresholds";
}
