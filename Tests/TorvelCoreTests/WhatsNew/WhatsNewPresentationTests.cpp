/*
 * Covers the decision whether to show what is new, together with its two stored inputs: the
 * evidence of an earlier run and the marker of the last settled version.
 * WhatsNewPresentation::decide works on plain values, so its table needs no defaults. The fixture
 * tests each use a defaults file in a temporary folder, and one of them feeds what the marker
 * store and the evidence read from it into decide.
 */
#include "TorvelCore/WhatsNew/MarketingVersion.h"
#include "TorvelCore/WhatsNew/PriorRunEvidence.h"
#include "TorvelCore/WhatsNew/WhatsNewMarkerStore.h"
#include "TorvelCore/WhatsNew/WhatsNewPresentation.h"

#include "TorvelCore/Support/Time.h"
#include "TorvelCore/Settings/UserDefaults.h"

#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace torvel {
namespace {

class WhatsNewDefaults : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(temporary.path().empty());
        folder = temporary.path();
        // Opened here rather than in a member initializer, because the path is built from a folder
        // that must first be known to exist.
        defaults = UserDefaults::atFilePath(folder + "/defaults.json");
    }
    // Declared before the defaults, so it is destroyed after them and the folder outlives the
    // fixture's hold on the file.
    torvel::testing::TemporaryFolder temporary{"torvel-whatsnew"};
    std::string folder;
    std::shared_ptr<UserDefaults> defaults;
};

TEST(WhatsNewPresentation, decidesFromMarkerCatalogueAndPriorRun) {
    const PriorRunEvidence ranBefore{{std::string(PriorRunEvidence::welcomeSeenKey)}};
    const PriorRunEvidence firstRun{};
    struct Case {
        const char* label;
        std::string running;
        std::optional<std::string> settled;
        bool curated;
        PriorRunEvidence priorRun;
        WhatsNewDecision expected;
    };
    // Prior-run evidence decides only when there is no marker and the version is curated. An older
    // marker shows the curated entry even with firstRun, and an unparsable marker settles silently
    // even with ranBefore. An unparsable running version yields nothing, whatever else is given.
    const std::vector<Case> cases{
        {"running unparsable", "beta", std::string("1.0"), true, ranBefore, WhatsNewDecision::nothing()},
        {"running empty", "", std::nullopt, true, ranBefore, WhatsNewDecision::nothing()},
        {"marker equal with trailing zero", "2.0.0", std::string("2.0"), true, ranBefore,
         WhatsNewDecision::nothing()},
        {"marker newer", "2.0", std::string("2.1"), true, ranBefore, WhatsNewDecision::nothing()},
        {"marker older, curated", "2.1", std::string("2.0"), true, firstRun, WhatsNewDecision::show("2.1")},
        {"marker older, not curated", "2.1", std::string("2.0"), false, ranBefore,
         WhatsNewDecision::settleSilently("2.1")},
        {"marker unparsable, curated", "2.1", std::string("garbage"), true, ranBefore,
         WhatsNewDecision::settleSilently("2.1")},
        {"marker unparsable, not curated", "2.1", std::string(""), false, firstRun,
         WhatsNewDecision::settleSilently("2.1")},
        {"no marker, curated, ran before", "2.1", std::nullopt, true, ranBefore, WhatsNewDecision::show("2.1")},
        {"no marker, curated, first run", "2.1", std::nullopt, true, firstRun,
         WhatsNewDecision::settleSilently("2.1")},
        {"no marker, not curated, ran before", "2.1", std::nullopt, false, ranBefore,
         WhatsNewDecision::settleSilently("2.1")},
        {"payload is the trimmed text, not a re-print", " 2.1.0\t", std::nullopt, true, ranBefore,
         WhatsNewDecision::show("2.1.0")},
    };
    for (const Case& c : cases) {
        // The curated flag goes before the settled marker here, although the table lists them the
        // other way round.
        EXPECT_EQ(WhatsNewPresentation::decide(c.running, c.curated, c.settled, c.priorRun), c.expected) << c.label;
    }
}

TEST_F(WhatsNewDefaults, priorRunEvidenceCountsTrueFlagsAndAnyLastCheckValue) {
    EXPECT_FALSE(PriorRunEvidence::read(*defaults).hasRunBefore());

    defaults->set(false, PriorRunEvidence::welcomeSeenKey);
    defaults->set(false, PriorRunEvidence::updaterLaunchedKey);
    // Both flags are stored by now, but as false, and that has to read the same as never stored.
    EXPECT_EQ(PriorRunEvidence::read(*defaults), PriorRunEvidence{});

    // Presence alone counts for the last-check date, whatever is stored.
    defaults->set(false, PriorRunEvidence::updaterLastCheckKey);
    EXPECT_EQ(PriorRunEvidence::read(*defaults).presentKeys,
              std::set<std::string>{std::string(PriorRunEvidence::updaterLastCheckKey)});

    defaults->set(true, PriorRunEvidence::welcomeSeenKey);
    defaults->set(true, PriorRunEvidence::updaterLaunchedKey);
    // The third key is the last-check value, still stored as false from above and still counted.
    EXPECT_EQ(PriorRunEvidence::read(*defaults).presentKeys.size(), 3u);
}

TEST_F(WhatsNewDefaults, firstRunWithOnlyAnUpdaterCheckDateShowsWhatsNew) {
    // Only the last-check date is stored, with no true flag beside it, and that alone makes this
    // count as an earlier run.
    defaults->set(timePointFromSecondsSince1970(1'700'000'000), PriorRunEvidence::updaterLastCheckKey);
    const WhatsNewMarkerStore store(defaults);
    EXPECT_EQ(WhatsNewPresentation::decide("2.1", true, store.settledVersion(), PriorRunEvidence::read(*defaults)),
              WhatsNewDecision::show("2.1"));
}

TEST_F(WhatsNewDefaults, markerOnlyMovesForward) {
    WhatsNewMarkerStore store(defaults);
    EXPECT_EQ(store.settledVersion(), std::nullopt);

    // A true result means the marker moved. The text is stored trimmed, as the next line shows.
    EXPECT_TRUE(store.claim(" 2.1 "));
    EXPECT_EQ(store.settledVersion(), "2.1");
    EXPECT_FALSE(store.claim("2.1"));
    // 2.1.0 equals the settled 2.1, so there is nothing to move forward to.
    EXPECT_FALSE(store.claim("2.1.0"));

    // settle gives no result, so the refusal of an older version shows only in the unchanged
    // marker.
    store.settle("1.0");
    EXPECT_EQ(store.settledVersion(), "2.1");

    store.settle("2.2");
    EXPECT_EQ(store.settledVersion(), "2.2");

    // Text that is no version neither claims nor erases: 2.2 survives both calls.
    EXPECT_FALSE(store.claim("not a version"));
    store.settle("");
    EXPECT_EQ(store.settledVersion(), "2.2");
}

TEST_F(WhatsNewDefaults, markerThatCannotBeReadIsReplaced) {
    WhatsNewMarkerStore store(defaults);

    defaults->set("corrupt", WhatsNewMarkerStore::key);
    // Text that does not parse cannot be compared, so it blocks no claim, not even one as low as
    // 1.0.
    EXPECT_TRUE(store.claim("1.0"));
    EXPECT_EQ(store.settledVersion(), "1.0");

    // A marker that is not text reads as absent.
    defaults->set(std::int64_t{5}, WhatsNewMarkerStore::key);
    EXPECT_EQ(store.settledVersion(), std::nullopt);
    EXPECT_TRUE(store.claim("1.0"));
    EXPECT_EQ(store.settledVersion(), "1.0");
}

} // namespace
} // namespace torvel
