/*
 * Covers the catalogue lookups and the launch decision that rests on them. entryFor matches an
 * equal version, while entryForAbout falls back to the newest entry of the same family that is not
 * newer than the running version. The launch test fills a fresh defaults file with a starting
 * state, calls WhatsNewLaunch::prepare, and compares both the returned entry and everything left
 * in the defaults. An unexpected write therefore fails a case just as a wrong entry does.
 */
#include "TorvelCore/WhatsNew/WhatsNewCatalog.h"
#include "TorvelCore/WhatsNew/WhatsNewLaunch.h"
#include "TorvelCore/WhatsNew/PriorRunEvidence.h"
#include "TorvelCore/WhatsNew/WhatsNewMarkerStore.h"

#include "TorvelCore/Settings/UserDefaults.h"

#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace torvel {
namespace {

// The number of highlights is a free choice of the caller, which lets a test tell apart two
// entries whose versions compare equal.
WhatsNewEntry fixtureEntry(std::string version, int highlights, bool statistics, bool bridge, bool counts) {
    WhatsNewEntry entry{std::move(version), {}, statistics, bridge, counts};
    for (int i = 0; i < highlights; ++i) {
        entry.highlights.push_back({"pin", "title_" + std::to_string(i), "sentence_" + std::to_string(i)});
    }
    return entry;
}

// Six versions with the flags that make every lookup and re-show path reachable.
const WhatsNewCatalog& fixtureCatalog() {
    // Built on the first call and shared as const, so no test can change it for another. The
    // launch cases depend on two details: 1.2 is the only entry without the statistics switch, and
    // 2.1 is the only one that discloses the usage counts.
    static const WhatsNewCatalog catalog{{
        fixtureEntry("1.2", 3, false, false, false),
        fixtureEntry("1.3", 4, true, false, false),
        fixtureEntry("1.3.1", 2, true, false, false),
        fixtureEntry("2.0", 5, true, false, false),
        fixtureEntry("2.0.1", 5, true, true, false),
        fixtureEntry("2.1", 4, true, false, true),
    }};
    return catalog;
}

// Reduces an entry to its version, so a missing entry and a found one compare against the same
// optional string.
std::optional<std::string> versionOf(const std::optional<WhatsNewEntry>& entry) {
    if (!entry) return std::nullopt;
    return entry->version;
}

TEST(WhatsNewCatalog, findsExactAndFamilyEntries) {
    struct Case {
        const char* running;
        std::optional<std::string> exact;
        std::optional<std::string> about;
    };
    // "2.0.0" equals 2.0 as a version, so it is an exact match, and its about entry stays 2.0
    // because 2.0.1 is newer than what runs. "2.0.7" has no exact entry and falls back to 2.0.1.
    // "2.2" gets nothing, since an entry of family 2.1 is not borrowed for another family.
    const std::vector<Case> cases{
        {"1.3.2", std::nullopt, "1.3.1"},
        {"2.0.0", "2.0", "2.0"},
        {"2.0.7", std::nullopt, "2.0.1"},
        {" 2.1 ", "2.1", "2.1"},
        {"2.1.4", std::nullopt, "2.1"},
        {"2.2", std::nullopt, std::nullopt},
        {"3.0", std::nullopt, std::nullopt},
        {"1.1", std::nullopt, std::nullopt},  // the family exists nowhere older
        {"two", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(versionOf(fixtureCatalog().entryFor(test.running)), test.exact) << test.running;
        EXPECT_EQ(versionOf(fixtureCatalog().entryForAbout(test.running)), test.about) << test.running;
    }
}

TEST(WhatsNewCatalog, skipsUnparseableEntriesAndKeepsTheEarlierOfEqualVersions) {
    const WhatsNewCatalog catalog{{
        fixtureEntry("beta", 1, false, false, false),
        fixtureEntry("2.0", 1, false, false, false),
        fixtureEntry("2.0.0", 2, false, false, false),
    }};
    // One highlight means the "2.0" entry won; the later "2.0.0" carries two.
    EXPECT_EQ(catalog.entryFor("2.0")->highlights.size(), 1u);
    // 2.0.5 matches neither entry exactly, so the family lookup has to choose between two equal
    // candidates and must take the earlier as well.
    EXPECT_EQ(catalog.entryForAbout("2.0.5")->highlights.size(), 1u);
    EXPECT_FALSE(catalog.entryFor("beta"));
    EXPECT_FALSE(WhatsNewCatalog{}.entryForAbout("2.0"));
}

TEST(WhatsNewCatalog, shipsOneEntryForThisProjectsFirstVersion) {
    const WhatsNewCatalog& shipped = WhatsNewCatalog::shipped();
    // Has to be fatal: front() below is undefined on an empty list.
    ASSERT_EQ(shipped.entries.size(), 1u);
    const WhatsNewEntry& entry = shipped.entries.front();
    EXPECT_EQ(entry.version, "0.1");
    EXPECT_FALSE(entry.showsUsageStatisticsSwitch);
    EXPECT_FALSE(entry.offersUsageBridge);
    EXPECT_FALSE(entry.disclosesUsageCounts);
    EXPECT_FALSE(entry.highlights.empty());
    for (const WhatsNewHighlight& highlight : entry.highlights) {
        // The prefix ties the text keys to version 0.1, so an entry for another version needs new
        // keys and a change here.
        EXPECT_TRUE(highlight.titleKey.starts_with("whats_new_0_1_")) << highlight.titleKey;
        EXPECT_TRUE(highlight.sentenceKey.starts_with("whats_new_0_1_")) << highlight.sentenceKey;
    }
    EXPECT_EQ(versionOf(shipped.entryForAbout("0.1.0")), "0.1");
}

class WhatsNewLaunchPrepare : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so no defaults file is placed
    // under an empty path.
    void SetUp() override { ASSERT_FALSE(temporary.path().empty()); }

    // Each call names a new file, defaults-1.json, then defaults-2.json and so on, so no case sees
    // keys that another one left.
    std::shared_ptr<UserDefaults> freshDefaults() {
        return UserDefaults::atFilePath(temporary.path() + "/defaults-" + std::to_string(++count) + ".json");
    }

    torvel::testing::TemporaryFolder temporary{"torvel-whatsnew-launch"};
    int count = 0;
};

using Stored = UserDefaults::Dictionary;

// Showing an entry does not settle it: the cases that return one leave the marker as it was, and
// only silent outcomes write or advance it. The re-show flag is set when a disclosure is still due
// on the entry and removed otherwise, except in a fixture run, which leaves the defaults alone.
TEST_F(WhatsNewLaunchPrepare, decidesEachLaunchSituationAndLeavesTheDefaultsAsExpected) {
    const std::string settledKey(WhatsNewMarkerStore::key);
    const std::string reshow(WhatsNewLaunch::reshowKey);
    const std::string ranBefore(PriorRunEvidence::welcomeSeenKey);
    const std::string required(WhatsNewLaunch::disclosureRequiredKey);
    const std::string seen(WhatsNewLaunch::disclosureSeenKey);
    const std::string countsRequired(WhatsNewLaunch::countsDisclosureRequiredKey);
    const std::string countsSeen(WhatsNewLaunch::countsDisclosureSeenKey);
    struct Case {
        const char* situation;
        std::string running;
        bool fixtureRun;
        // When false, a required and unseen disclosure still does not bring the entry back, and a
        // stored re-show flag is removed.
        bool canSend;
        Stored before;
        std::optional<std::string> returned;
        Stored after;  // every key the defaults hold afterwards
    };
    // With 2.0 settled and 2.0.3 running, the family entry is 2.0.1; it is newer than 2.0, so it
    // is shown and the marker stays at 2.0. With 2.0.1 settled the same entry is no longer newer,
    // so nothing is shown and the marker moves to the running 2.0.3, not to the entry's version.
    // With 2.0.5 settled the marker does not move back.
    const std::vector<Case> cases{
        {"a fixture run touches nothing", "2.1", true, true, {{reshow, true}}, std::nullopt, {{reshow, true}}},
        {"first install settles silently", "2.1", false, true, {}, std::nullopt, {{settledKey, std::string("2.1")}}},
        {"an upgrade without a marker shows the curated entry", "2.1", false, true,
         {{ranBefore, true}, {reshow, true}}, "2.1", {{ranBefore, true}}},
        {"an upgrade without a marker and without an entry settles", "2.2", false, true, {{ranBefore, true}},
         std::nullopt, {{ranBefore, true}, {settledKey, std::string("2.2")}}},
        {"a newer family entry than the settled one is shown", "2.0.3", false, true, {{settledKey, std::string("2.0")}},
         "2.0.1", {{settledKey, std::string("2.0")}}},
        {"a family entry already settled is not shown again", "2.0.3", false, true,
         {{settledKey, std::string("2.0.1")}}, std::nullopt, {{settledKey, std::string("2.0.3")}}},
        {"a settled newer version keeps its marker", "2.0.3", false, true, {{settledKey, std::string("2.0.5")}},
         std::nullopt, {{settledKey, std::string("2.0.5")}}},
        {"the same version again with the disclosure due re-shows it", "2.1", false, true,
         {{settledKey, std::string("2.1")}, {required, true}}, "2.1",
         {{settledKey, std::string("2.1")}, {required, true}, {reshow, true}}},
        {"the same version with every disclosure seen drops the re-show", "2.1", false, true,
         {{settledKey, std::string("2.1")}, {required, true}, {seen, true}, {reshow, true}}, std::nullopt,
         {{settledKey, std::string("2.1")}, {required, true}, {seen, true}}},
        {"the counts note alone is still due on the entry that discloses it", "2.1", false, true,
         {{settledKey, std::string("2.1")}, {required, true}, {seen, true}, {countsRequired, true}}, "2.1",
         {{settledKey, std::string("2.1")}, {required, true}, {seen, true}, {countsRequired, true}, {reshow, true}}},
        {"the counts note is not due on an entry that does not disclose it", "2.0.1", false, true,
         {{settledKey, std::string("2.0.1")}, {required, true}, {seen, true}, {countsRequired, true}}, std::nullopt,
         {{settledKey, std::string("2.0.1")}, {required, true}, {seen, true}, {countsRequired, true}}},
        {"a family without the switch never re-shows", "1.2.5", false, true,
         {{settledKey, std::string("1.2.5")}, {required, true}}, std::nullopt,
         {{settledKey, std::string("1.2.5")}, {required, true}}},
        {"an unknown family re-shows nothing", "2.2", false, true,
         {{settledKey, std::string("2.2")}, {required, true}, {countsRequired, true}}, std::nullopt,
         {{settledKey, std::string("2.2")}, {required, true}, {countsRequired, true}}},
        {"an unreadable marker is settled over silently", "2.1", false, true,
         {{settledKey, std::string("abc")}, {ranBefore, true}}, std::nullopt,
         {{settledKey, std::string("2.1")}, {ranBefore, true}}},
        {"a build that cannot send statistics never re-shows the disclosure", "2.1", false, false,
         {{settledKey, std::string("2.1")}, {required, true}, {reshow, true}}, std::nullopt,
         {{settledKey, std::string("2.1")}, {required, true}}},
        {"an unreadable running version removes the re-show", "two", false, true,
         {{settledKey, std::string("2.0")}, {reshow, true}}, std::nullopt, {{settledKey, std::string("2.0")}}},
    };
    for (const Case& test : cases) {
        const std::shared_ptr<UserDefaults> defaults = freshDefaults();
        // The value comes first and the key second, the reverse of the dictionary's own order.
        for (const auto& [key, value] : test.before) defaults->set(value, key);
        const std::optional<WhatsNewEntry> entry =
            WhatsNewLaunch::prepare(defaults, test.running, fixtureCatalog(), test.fixtureRun, test.canSend);
        EXPECT_EQ(versionOf(entry), test.returned) << test.situation;
        // Reading the whole domain, not single keys, also catches a key that should have been
        // removed.
        const UserDefaults::Dictionary after = defaults->persistentDomain();
        EXPECT_EQ(after, test.after) << test.situation;
    }
}

} // namespace
} // namespace torvel
