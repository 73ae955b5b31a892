/*
 * Checks the list of archived cards: which sessions get in, how they are ordered, and what title a
 * row carries.
 */
#include "TorvelCore/Liveness/ArchivedRows.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

const TimePoint at = timePointFromSecondsSince1970(1'738'000'000);

TEST(ArchivedRowsTest, listNewestFirstThenUndatedWithTiesById) {
    ArchivedRows::Sessions sessions;
    // The defaults describe an archived, idle card, so a call spells out just what makes its card
    // different.
    auto add = [&](const std::string& id, std::optional<TimePoint> when, bool archived = true,
                   AgentActivity status = AgentActivity::idle) {
        SessionSnapshot session(std::nullopt, TorvelClock([] { return at; }));
        session.archived = archived;
        session.archivedAt = when;
        session.status = status;
        session.cwd = "/work/" + id;
        sessions.insert_or_assign(id, session);
    };
    add("b-old", at);
    add("a-new", addingSeconds(at, 10));
    add("c-same", at);
    add("z-undated", std::nullopt);
    add("m-undated", std::nullopt);
    // At 99 seconds this card would come first if it were listed; asking for input keeps it out
    // despite the archived flag.
    add("asking", addingSeconds(at, 99), true, AgentActivity::needsInput);
    add("shown", std::nullopt, false);

    std::vector<std::string> ids;
    for (const ArchivedRow& row : ArchivedRows::rows(sessions, nullptr)) ids.push_back(row.id);
    // Time decides first, b-old and c-same tie and fall back to id, and the undated two come last,
    // m before z although z was added first.
    EXPECT_EQ(ids, (std::vector<std::string>{"a-new", "b-old", "c-same", "m-undated", "z-undated"}));
    EXPECT_EQ(ArchivedRows::count(sessions), 5) << "an archived card that asks is neither listed nor counted";
}

TEST(ArchivedRowsTest, aRowIsTitledByThePaneNameWhenOneIsKnown) {
    ArchivedRows::Sessions sessions;
    SessionSnapshot session(std::nullopt, TorvelClock([] { return at; }));
    session.archived = true;
    session.cwd = "/work/project";
    sessions.insert_or_assign("s1", session);
    const std::string plain = ArchivedRows::rows(sessions, nullptr).at(0).title;
    const auto named = ArchivedRows::rows(sessions, [](const std::string&) { return std::string("release pane"); });
    // Both titles are compared with what the session itself resolves, so the rows have to hand the
    // pane name on and not build a title of their own.
    EXPECT_EQ(named.at(0).title, session.resolvedCardTitle(std::string_view("release pane")).title);
    EXPECT_EQ(plain, session.resolvedCardTitle(std::nullopt).title);
}

} // namespace
} // namespace torvel
