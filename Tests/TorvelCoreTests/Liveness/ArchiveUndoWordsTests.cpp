/*
 * Checks the text shown for an undo: a notice that says what was done, and an announcement that
 * adds the word for the action. The words object holds facts such as a count or a group name, and
 * the lookup passed in turns keys into phrases. A batch from the first tidy also names its idle
 * threshold, which durationKey turns into one of four phrases.
 */
#include "TorvelCore/Liveness/ArchiveUndoWords.h"

#include "TorvelCore/Organization/Grouping/PanelFamily.h"
#include "TorvelCore/Session/SessionSnapshot.h"

#include <gtest/gtest.h>

#include <map>

namespace torvel {
namespace {

// The English table of the keys the words use; the app's localiser gives the others.
std::string english(std::string_view key) {
    // The transparent std::less<> lets find take the string_view without building a string. In the
    // wave phrases %1$@ receives the count and %2$@ the duration phrase, which has a key of its
    // own here.
    static const std::map<std::string, std::string, std::less<>> table = {
        {"archive_undo_notice", "Archived"},
        {"archive_undo_action", "Undo"},
        {"arrange_undo_moved", "Moved to %@"},
        {"arrange_undo_card", "Card moved"},
        {"arrange_undo_group", "Group moved"},
        {"tidy_receipt_one", "%@ archived"},
        {"tidy_receipt_many", "%@ archived"},
        {"auto_archive_wave_one", "Archived %1$@ session idle for more than %2$@"},
        {"auto_archive_wave_many", "Archived %1$@ sessions idle for more than %2$@"},
        {"1_day", "1 day"},
        {"2_days", "2 days"},
        {"3_days", "3 days"},
        {"1_week", "1 week"},
    };
    const auto found = table.find(key);
    // An unknown key comes back as itself, so a missing phrase shows up in the compared text.
    return found == table.end() ? std::string(key) : found->second;
}

ArrangeReceipt cardMove(std::optional<std::string> from, std::optional<std::string> to) {
    // The receipt is filled in by hand, since the words need no more than the subject and the two
    // group names.
    ArrangeReceipt receipt;
    receipt.subject = ArrangeSubject::card("k", "s");
    receipt.origin = std::move(from);
    receipt.destination = std::move(to);
    return receipt;
}

TEST(ArchiveUndoWords, noticesSayWhatCanBeUndone) {
    using Batch = ArchiveUndoWords::Batch;
    ArrangeReceipt group;
    group.subject = ArrangeSubject::group("api");
    const std::string family = PanelFamily::header(PanelFamily::canonicalSource("gemini"));
    struct Case {
        ArchiveUndoWords words;
        const char* notice;
    };
    // A move names its destination when it ends in another group; within api, or to no group, it
    // says Card moved. A count of 1 takes the singular wave phrase and 0 takes the plural one.
    const Case cases[] = {
        {ArchiveUndoWords{}, "Archived"},
        {ArchiveUndoWords::arranged(cardMove("api", "web")), "Moved to web"},
        {ArchiveUndoWords::arranged(cardMove(std::nullopt, "web")), "Moved to web"},
        {ArchiveUndoWords::arranged(cardMove("api", "api")), "Card moved"},
        {ArchiveUndoWords::arranged(cardMove("api", std::nullopt)), "Card moved"},
        {ArchiveUndoWords::arranged(group), "Group moved"},
        {ArchiveUndoWords{Batch{1, ArchiveUndoBatch::Gesture{}}}, "1 archived"},
        {ArchiveUndoWords{Batch{3, ArchiveUndoBatch::Gesture{}}}, "3 archived"},
        {ArchiveUndoWords{Batch{0, ArchiveUndoBatch::Gesture{}}}, "0 archived"},
        {ArchiveUndoWords{Batch{1, ArchiveUndoBatch::FirstTidy{24}}}, "Archived 1 session idle for more than 1 day"},
        {ArchiveUndoWords{Batch{4, ArchiveUndoBatch::FirstTidy{168}}}, "Archived 4 sessions idle for more than 1 week"},
        {ArchiveUndoWords{Batch{0, ArchiveUndoBatch::FirstTidy{72}}}, "Archived 0 sessions idle for more than 3 days"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.words.notice(english), c.notice);

    const std::string display = SessionSnapshot::sourceDisplayLabel("gemini");
    EXPECT_EQ(ArchiveUndoWords::arranged(cardMove("api", family)).notice(english), "Moved to " + display)
        << "a family group is named by its agent";
    EXPECT_EQ(ArchiveUndoWords{}.announcement(english), "Archived \u00B7 Undo");
}

TEST(ArchiveUndoWords, theFirstTidysThresholdReadsAsTheNearestPhraseBelowIt) {
    // The steps are at 48, 72 and 168 hours, so 71 still reads as 2 days and 167 as 3 days. Below
    // 48 the phrase stays at 1 day, even for 0 or -5.
    const std::pair<int, std::string_view> cases[] = {{-5, "1_day"},  {0, "1_day"},   {47, "1_day"},
                                                      {48, "2_days"}, {71, "2_days"}, {72, "3_days"},
                                                      {167, "3_days"}, {168, "1_week"}, {10'000, "1_week"}};
    for (const auto& [hours, key] : cases) EXPECT_EQ(ArchiveUndoWords::durationKey(hours), key) << hours;
}

} // namespace
} // namespace torvel
