/*
 * Runs PanelOrganizationStore and the small stores around it against temporary settings, checking
 * both parsed values and raw stored bytes. Settings pass through three phases: legacy keys only, a
 * migration that has begun, and a stored document. loadOrMigrate leads from the first to the last,
 * working from a backup of the legacy keys and leaving a snapshot of its input. The small stores
 * for folds, order, homes and pins pick their source by the phase they find, so the order in which
 * a test writes keys decides what they return.
 */
#include "TorvelCore/Organization/Order/PanelCardHomeStore.h"
#include "TorvelCore/Organization/Order/PanelCardOrderStore.h"
#include "TorvelCore/Organization/Grouping/PanelCollapseStore.h"
#include "TorvelCore/Organization/Grouping/PanelFamily.h"
#include "TorvelCore/Organization/Grouping/PanelGroupOrderStore.h"
#include "TorvelCore/Organization/Document/PanelOrganizationStore.h"
#include "TorvelCore/Organization/Grouping/PanelPinsStore.h"
#include "TorvelCore/Support/TorvelHome.h"

#include "Support/TemporarySettings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace torvel;
using torvel::testing::TemporarySettings;

namespace {

using Labels = std::vector<std::string>;

// Compared as text, so the member order, the lack of spaces and the version number are all part of
// the expectation.
const std::string emptyDocument =
    R"({"cardOrder":{},"foldedGroups":[],"groups":[],"homes":{},"inactiveLegacyHomes":{},"pinnedGroups":[],"version":1})";

// Returns the bytes as stored instead of parsing them, so that tests can see element order and
// escaped slashes. A missing key gives an empty string.
std::string storedText(const TemporarySettings& settings, std::string_view key) {
    const auto bytes = settings.defaults->dataForKey(key);
    return bytes ? std::string(asStringView(*bytes)) : std::string();
}

// This can write as well as read: without a readable document, loadOrMigrate migrates and stores
// the result. Checks on the untouched settings must therefore come before this call. The EXPECT
// does not stop the test, so std::get throws if the result holds the other alternative.
OrganizationEnvelope storedDocument(UserDefaults& defaults) {
    auto result = PanelOrganizationStore::loadOrMigrate(defaults, {});
    EXPECT_TRUE(std::holds_alternative<OrganizationEnvelope>(result));
    return std::get<OrganizationEnvelope>(result);
}

} // namespace

TEST(PanelOrganizationStore, firstStartWithoutLegacyValuesWritesTheEmptyDocument) {
    TemporarySettings settings;
    EXPECT_EQ(storedDocument(*settings.defaults), OrganizationEnvelope{});
    EXPECT_EQ(storedText(settings, PanelOrganizationStore::documentKey), emptyDocument);
    // The backup is written even when there was nothing to save, with an empty set of originals.
    EXPECT_EQ(settings.json(PanelOrganizationStore::legacyBackupKey), JSON({{"originals", JSON::object()}}));
    EXPECT_EQ(PanelOrganizationStore::legacy(*settings.defaults), OrganizationEnvelope{});
}

TEST(PanelOrganizationStore, migratesFromTheBackupEvenAfterTheLegacyKeysChanged) {
    TemporarySettings settings;
    settings.setJSON(R"(["A","B"])", "panelGroupOrder");
    settings.setJSON(R"(["B"])", "collapsedPanelGroups");
    settings.setJSON(R"({"A":["s1"]})", "panelCardOrder");
    PanelOrganizationStore::captureLegacyBackup(*settings.defaults);
    settings.setJSON(R"(["changed"])", "panelGroupOrder");
    // The second capture must leave the first backup alone. If it replaced it, the expectations
    // below would find "changed" in place of A and B.
    PanelOrganizationStore::captureLegacyBackup(*settings.defaults);

    const OrganizationEnvelope legacy = PanelOrganizationStore::legacy(*settings.defaults);
    EXPECT_EQ(legacy.groups, (Labels{"A", "B"}));
    EXPECT_EQ(legacy.foldedGroups, std::set<std::string>{"B"});
    EXPECT_EQ(legacy.cardOrder.at("A"), Labels{"s1"});

    // Only the present-day mappings are filled in here. The old order, folds and cards have to
    // come from the backup.
    OrganizationMigrationInput live;
    live.conversationByOldCard = {{"s1", "c1"}};
    live.newGroupByConversation = {{"c1", "A"}};
    live.retainedConversations = {"c1"};
    const auto migrated = PanelOrganizationStore::loadOrMigrate(*settings.defaults, live);
    ASSERT_TRUE(std::holds_alternative<OrganizationEnvelope>(migrated));
    const OrganizationEnvelope& document = std::get<OrganizationEnvelope>(migrated);
    EXPECT_EQ(document.groups, (Labels{"A", "B"}));
    EXPECT_EQ(document.foldedGroups, std::set<std::string>{"B"});
    // The backed-up card key s1 has been translated to its conversation c1.
    EXPECT_EQ(document.cardOrder.at("A"), Labels{"c1"});

    // The snapshot joins both sources: the old group order from the backup and the retained
    // conversations from the live input.
    const JSON snapshot = settings.json(PanelOrganizationStore::migrationSnapshotKey);
    EXPECT_EQ(snapshot["oldGroupOrder"], JSON::parse(R"(["A","B"])"));
    EXPECT_EQ(snapshot["retainedConversations"], JSON::parse(R"(["c1"])"));
    // Loading again gives the same envelope, so the migration stored its result and did not just
    // return it.
    EXPECT_EQ(PanelOrganizationStore::load(*settings.defaults), document);
}

TEST(PanelOrganizationStore, unreadableDocumentsCountAsAbsent) {
    // document is the text under the document key, snapshot an optional earlier migration input,
    // and groups what loadOrMigrate should produce from them.
    struct Case {
        std::string name;
        std::string document;
        std::optional<std::string> snapshot;
        Labels groups;
    };
    // The first two documents parse as JSON but are refused, one for its version and one for
    // lacking inactiveLegacyHomes, and migration then starts from the legacy order. A readable
    // snapshot takes precedence over that order, giving "S". A snapshot with only one of its
    // eleven members yields no groups, and "legacy" is not used as a fallback.
    const std::vector<Case> cases{
        {"version 2", R"({"cardOrder":{},"foldedGroups":[],"groups":["v2"],"homes":{},"inactiveLegacyHomes":{},"pinnedGroups":[],"version":2})",
         std::nullopt, Labels{"legacy"}},
        {"missing member", R"({"cardOrder":{},"foldedGroups":[],"groups":["x"],"homes":{},"pinnedGroups":[],"version":1})",
         std::nullopt, Labels{"legacy"}},
        {"stored snapshot wins", "not json",
         OrganizationMigrationInput{{"S"}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}}.toJSON().dump(), Labels{"S"}},
        {"unreadable snapshot", "not json", std::string(R"({"oldGroupOrder":[]})"), {}},
    };
    for (const Case& c : cases) {
        TemporarySettings settings;
        settings.setJSON(R"(["legacy"])", "panelGroupOrder");
        settings.setJSON(c.document, PanelOrganizationStore::documentKey);
        if (c.snapshot) settings.setJSON(*c.snapshot, PanelOrganizationStore::migrationSnapshotKey);
        // These three checks run before storedDocument, which would replace the unreadable
        // document with a migrated one.
        EXPECT_EQ(PanelOrganizationStore::load(*settings.defaults), std::nullopt) << c.name;
        // The presence of the document key is enough to count as a migration, even when its
        // content cannot be read. That is why the group order store below returns nothing instead
        // of ["legacy"].
        EXPECT_TRUE(PanelOrganizationStore::hasMigration(*settings.defaults)) << c.name;
        EXPECT_EQ(PanelGroupOrderStore::load(*settings.defaults), PanelGroupOrder::none()) << c.name;
        EXPECT_EQ(storedDocument(*settings.defaults).groups, c.groups) << c.name;
    }
}

TEST(PanelOrganizationStore, savesFoldedDocumentsOnlyWhenTheirBytesChange) {
    TemporarySettings settings;
    OrganizationEnvelope document;
    // The cursor-cli header folds into the cursor family, so the saved document differs from the
    // one passed in. The path is there to show how slashes are stored.
    document.groups = {PanelFamily::header("cursor-cli"), "~/src"};
    EXPECT_EQ(PanelOrganizationStore::save(document, *settings.defaults), std::nullopt);
    const OrganizationEnvelope folded = document.foldingToolVariants();
    EXPECT_EQ(PanelOrganizationStore::load(*settings.defaults), folded);
    // Slashes are written escaped. The search needs the raw text, because parsing would remove the
    // backslash.
    EXPECT_NE(storedText(settings, PanelOrganizationStore::documentKey).find(R"(~\/src)"), std::string::npos);

    int writes = 0;
    // The observer is registered after the first save, so it counts only what the second one does.
    // Saving the already folded form gives identical bytes and must not notify anyone, which also
    // shows that the first save stored the folded form.
    auto observation = settings.defaults->observe(std::string(PanelOrganizationStore::documentKey),
                                                  [&](const std::optional<UserDefaults::Value>&) { ++writes; });
    EXPECT_EQ(PanelOrganizationStore::save(folded, *settings.defaults), std::nullopt);
    EXPECT_EQ(writes, 0);
}

TEST(PanelOrganizationStore, smallStoresFollowThePhaseOfTheDefaults) {
    TemporarySettings settings;
    UserDefaults& defaults = *settings.defaults;

    // Legacy: the legacy keys are read and written.
    settings.setJSON(R"(["b","a"])", "panelGroupOrder");
    settings.setJSON(R"({"k":"A"})", "panelCardHomes");
    // Toggled as z then m but stored as m then z, because folded groups are kept sorted.
    PanelCollapseStore::toggle("z", defaults);
    PanelCollapseStore::toggle("m", defaults);
    EXPECT_EQ(storedText(settings, "collapsedPanelGroups"), R"(["m","z"])");
    EXPECT_EQ(PanelGroupOrderStore::load(defaults).labels, (Labels{"b", "a"}));
    EXPECT_EQ(PanelCardHomeStore::load(defaults).home("k"), "A");
    // Pins keep their order, with the newest first: g1 then g2 gives g2, g1.
    PanelPinsStore::toggle("g1", PanelPinsStore::workspacesKey, defaults);
    PanelPinsStore::toggle("g2", PanelPinsStore::workspacesKey, defaults);
    EXPECT_EQ(PanelPinsStore::list(PanelPinsStore::workspacesKey, defaults), (Labels{"g2", "g1"}));

    // Migration begun: reads are empty and writes are dropped.
    settings.setJSON("{}", PanelOrganizationStore::migrationSnapshotKey);
    // The load alone could not tell a dropped write from a hidden one, so the legacy text is
    // compared as well and still holds only m and z.
    PanelCollapseStore::toggle("new", defaults);
    EXPECT_TRUE(PanelCollapseStore::load(defaults).empty());
    EXPECT_EQ(storedText(settings, "collapsedPanelGroups"), R"(["m","z"])");
    EXPECT_TRUE(PanelPinsStore::list(PanelPinsStore::workspacesKey, defaults).empty());
    EXPECT_EQ(PanelCardOrderStore::load(defaults), PanelCardOrder::none());

    // Document: every store works on its field.
    defaults.removeObject(PanelOrganizationStore::migrationSnapshotKey);
    // An ASSERT, because without the document the settings would be back in the legacy phase and
    // the toggles below would change the legacy keys.
    ASSERT_EQ(PanelOrganizationStore::save(OrganizationEnvelope{}, defaults), std::nullopt);
    PanelCollapseStore::toggle("f", defaults);
    PanelGroupOrderStore::save(PanelGroupOrder({"x", "y"}), defaults);
    PanelPinsStore::toggle("p1", PanelPinsStore::workspacesKey, defaults);
    PanelPinsStore::toggle("p2", PanelPinsStore::workspacesKey, defaults);
    // Toggling left p2, p1, and moving p1 to seat 0 gives p1, p2. The next move passes a list
    // without p1: p2 stays behind p1, and "unpinned" is not added to the pins.
    PanelPinsStore::moveWorkspace("p1", 0, {"p2", "p1"}, defaults);
    PanelPinsStore::moveWorkspace("p2", 0, {"p2", "unpinned"}, defaults);
    const auto document = PanelOrganizationStore::load(defaults);
    ASSERT_TRUE(document);
    EXPECT_EQ(document->foldedGroups, std::set<std::string>{"f"});
    EXPECT_EQ(document->groups, (Labels{"x", "y"}));
    EXPECT_EQ(document->pinnedGroups, (Labels{"p1", "p2"}));
    EXPECT_EQ(storedText(settings, "pinnedWorkspaces"), R"(["g2","g1"])") << "the legacy key stays as it was";
}

TEST(PanelOrganizationStore, sessionPinsDropCardsThatCanNoLongerBePinned) {
    TemporarySettings settings;
    // The home is shared by the whole process, so it is kept here and put back on the last line.
    // The checks between are EXPECTs, which do not leave the test early.
    const TorvelHome saved = TorvelHome::current();
    TorvelHome::setCurrent(TorvelHome("/home/ana"));
    // The cowork and claudechat keys are dropped, as is the codex key inside Documents/Codex under
    // the current home. The codex key for /w lies outside that folder and stays, and so do both
    // copies of "keep".
    settings.setJSON(R"(["cowork|/a","keep","claudechat|","codex|/home/ana/Documents/Codex/w","codex|/w","keep"])",
                     PanelPinsStore::sessionsKey);
    EXPECT_EQ(PanelPinsStore::list(PanelPinsStore::sessionsKey, *settings.defaults),
              (Labels{"keep", "codex|/w", "keep"}));
    // A toggle writes back the filtered list with the new key in front, so the dropped keys now
    // disappear from the stored value too.
    PanelPinsStore::toggle("new", PanelPinsStore::sessionsKey, *settings.defaults);
    EXPECT_EQ(storedText(settings, PanelPinsStore::sessionsKey), R"(["new","keep","codex|\/w","keep"])");
    // Unpinning removes both copies of "keep", not just the first.
    PanelPinsStore::toggle("keep", PanelPinsStore::sessionsKey, *settings.defaults);
    EXPECT_EQ(PanelPinsStore::list(PanelPinsStore::sessionsKey, *settings.defaults), (Labels{"new", "codex|/w"}));
    TorvelHome::setCurrent(saved);
}
