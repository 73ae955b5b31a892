/*
 * Exercises a catalogue that learns which folders and repositories belong to a project label, then
 * answers which labels a folder matches. Evidence is kept per label and per scope, each holding
 * members with their roots and repositories. Learning makes evidence usable, a complete census can
 * retire it, and a trip through the store leaves it inert until it is learned again. The store
 * tests fix the exact bytes written and what happens to values that cannot be read.
 */
#include "TorvelCore/Organization/Projects/PanelProjectCatalog.h"
#include "TorvelCore/Organization/Projects/PanelProjectCatalogStore.h"

#include "Support/TemporarySettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace torvel;
using torvel::testing::TemporarySettings;

namespace {

// Host and volume are the same for all paths built here, so two identities are equal exactly when
// their paths are.
ProjectPathIdentity local(std::string path) { return {"local", "vol", std::move(path)}; }

PanelProjectRoots rootsAt(std::string root, std::string repository) {
    return {{local(std::move(root))}, {local(std::move(repository))}};
}

ProjectIdentityRead verified(std::optional<std::string> root, std::optional<std::string> repository,
                             bool scratch = false) {
    // An absent root or repository stays unset in the read instead of becoming an identity with an
    // empty path.
    ProjectIdentityRead read;
    read.state = ProjectReadState::verified;
    if (root) read.root = local(*root);
    if (repository) read.commonRepository = local(*repository);
    read.isScratch = scratch;
    return read;
}

// Works on its own copy and keeps duplicates, so a comparison checks how often a match occurs but
// not the order in which matches returns them.
std::vector<ProjectMatch> sorted(std::vector<ProjectMatch> matches) {
    std::sort(matches.begin(), matches.end(), [](const ProjectMatch& a, const ProjectMatch& b) {
        return std::pair(a.group, static_cast<int>(a.strength)) < std::pair(b.group, static_cast<int>(b.strength));
    });
    return matches;
}

HerdrWorkspaceCensus census(std::vector<std::string> labels, bool complete = true) {
    HerdrWorkspaceCensus value;
    // Each row gets its own id, w0, w1 and so on, so that rows differ even if two labels are
    // equal.
    for (std::size_t i = 0; i < labels.size(); ++i) value.rows.push_back({"w" + std::to_string(i), labels[i], {}});
    value.isComplete = complete;
    return value;
}

// A catalogue as the defaults give it back after a restart.
PanelProjectCatalog restarted(const PanelProjectCatalog& catalog) {
    // The settings last only for this call; the loaded catalogue is returned by value and outlives
    // them. EXPECT is used because ASSERT does not compile in a function that returns a value.
    TemporarySettings settings;
    EXPECT_TRUE(PanelProjectCatalogStore::save(catalog, *settings.defaults));
    return PanelProjectCatalogStore::load(*settings.defaults);
}

} // namespace

TEST(PanelProjectCatalog, learnKeepsMembersWithinARunAndReplacesStoredOnesAfterARestart) {
    PanelProjectCatalog catalog;
    // Neither an empty label nor empty roots may leave a trace, not even an entry without members.
    catalog.learn("", "herdr:local", "c1", rootsAt("/p", "/p/.git"));
    catalog.learn("web", "herdr:local", "c1", PanelProjectRoots{});
    EXPECT_TRUE(catalog.entries.empty());

    // Two members taught under the same label and scope in one run add up; the second does not
    // replace the first.
    catalog.learn("web", "herdr:local", "c1", rootsAt("/p", "/p/.git"));
    catalog.learn("web", "herdr:local", "c2", rootsAt("/q", "/q/.git"));
    const CatalogProjectEvidence& sameRun = catalog.entries.at("web").evidenceByScope.at("herdr:local");
    EXPECT_EQ(sameRun.members.size(), 2u);
    EXPECT_TRUE(sameRun.isLive());
    EXPECT_EQ(catalog.entries.at("web").label, "web");

    PanelProjectCatalog later = restarted(catalog);
    const CatalogProjectEvidence& loaded = later.entries.at("web").evidenceByScope.at("herdr:local");
    // The members come back from the store, but the mark that they were validated in this run does
    // not, so matches passes over them.
    EXPECT_FALSE(loaded.validatedInRun);
    EXPECT_EQ(loaded.members.size(), 2u);
    EXPECT_TRUE(later.matches(verified("/p", "/p/.git")).empty()) << "stored evidence is inert until taught again";

    // The first lesson after a load starts the evidence afresh: c1 is dropped although only c2 was
    // taught, so the member count goes from 2 to 1.
    later.learn("web", "herdr:local", "c2", rootsAt("/q", "/q/.git"));
    const CatalogProjectEvidence& retaught = later.entries.at("web").evidenceByScope.at("herdr:local");
    EXPECT_EQ(retaught.members.size(), 1u);
    EXPECT_TRUE(retaught.members.contains("c2"));
}

TEST(PanelProjectCatalog, aCompleteCensusRetiresTheLabelsItNoLongerLists) {
    PanelProjectCatalog catalog;
    catalog.learn("web", "herdr:local", "c1", rootsAt("/p", "/p/.git"));
    catalog.learn("api", "herdr:local", "c2", rootsAt("/a", "/a/.git"));
    catalog.learn("docs", "zellij:local", "c3", rootsAt("/d", "/d/.git"));

    // This census lists neither web nor api; only its incomplete flag keeps both from being
    // retired.
    catalog.ingest(census({"elsewhere"}, false));
    EXPECT_EQ(catalog.matches(verified("/a", std::nullopt)).size(), 1u) << "an incomplete census changes nothing";

    // Labels are compared after outer spaces and a leading ~ are taken off, so these two still
    // stand for web and api.
    catalog.ingest(census({"  web ", "~api "}));
    EXPECT_EQ(catalog.matches(verified("/p", std::nullopt)).size(), 1u) << "padded label still listed";
    EXPECT_EQ(catalog.matches(verified("/a", std::nullopt)).size(), 1u) << "label with a leading ~ still listed";

    // A complete census with no rows is a real answer, not a missing one: it retires every
    // herdr:local label here and leaves zellij:local alone.
    catalog.ingest(census({}));
    EXPECT_TRUE(catalog.matches(verified("/p", "/p/.git")).empty());
    EXPECT_TRUE(catalog.matches(verified("/a", "/a/.git")).empty());
    EXPECT_EQ(catalog.matches(verified("/d", std::nullopt)).size(), 1u) << "evidence of another scope stays";
    const CatalogProjectEvidence& retired = catalog.entries.at("web").evidenceByScope.at("herdr:local");
    EXPECT_TRUE(retired.retiredForNewAssociations);
    EXPECT_EQ(retired.members.size(), 1u) << "retiring keeps the members";

    // Learning into retired evidence replaces its members instead of adding to them. The count
    // stays 1, but it is now c9, so /p no longer matches and /n does.
    catalog.learn("web", "herdr:local", "c9", rootsAt("/n", "/n/.git"));
    EXPECT_EQ(catalog.entries.at("web").evidenceByScope.at("herdr:local").members.size(), 1u);
    EXPECT_TRUE(catalog.matches(verified("/p", std::nullopt)).empty());
    EXPECT_EQ(catalog.matches(verified("/n", std::nullopt)).size(), 1u);
}

TEST(PanelProjectCatalog, matchesByRootBeforeRepositoryAndNeverByTheRootOfAScratchRead) {
    PanelProjectCatalog catalog;
    // web is known in two scopes with the same paths, and api shares only the repository. A read
    // of /p therefore finds web twice by root and api once by repository.
    catalog.learn("web", "herdr:local", "c1", rootsAt("/p", "/repo"));
    catalog.learn("web", "zellij:local", "c2", rootsAt("/p", "/repo"));
    catalog.learn("api", "herdr:local", "c3", rootsAt("/a", "/repo"));

    struct Case {
        std::string name;
        ProjectIdentityRead read;
        std::vector<ProjectMatch> expected;
    };
    // Keeps paths that would match, so an empty result can only come from the state.
    ProjectIdentityRead unknown = verified("/p", "/repo");
    unknown.state = ProjectReadState::unknown;
    // A scratch read ignores its root, so the same paths drop web from directRoot to
    // commonRepository, and without a repository nothing is left to match.
    const std::vector<Case> cases{
        {"unknown read", unknown, {}},
        {"root wins over repository, once per scope",
         verified("/p", "/repo"),
         {{"api", AffinityStrength::commonRepository},
          {"web", AffinityStrength::directRoot},
          {"web", AffinityStrength::directRoot}}},
        {"scratch read by repository only",
         verified("/p", "/repo", true),
         {{"api", AffinityStrength::commonRepository},
          {"web", AffinityStrength::commonRepository},
          {"web", AffinityStrength::commonRepository}}},
        {"scratch read without repository", verified("/p", std::nullopt, true), {}},
        {"unrelated folder", verified("/x", "/x/.git"), {}},
    };
    for (const Case& c : cases) EXPECT_EQ(sorted(catalog.matches(c.read)), sorted(c.expected)) << c.name;
}

TEST(PanelProjectCatalogStore, savesSortedBytesOnceAndLoadsAnUnreadableValueAsEmpty) {
    TemporarySettings settings;
    PanelProjectCatalog catalog;
    // The roots are given out of order, and /m has volume "a", to show that sorting goes by volume
    // before path: /m comes first, then /a and /z.
    catalog.learn("web", "herdr:local", "c1",
                  {{local("/z"), local("/a"), {"local", "a", "/m"}}, {local("/r")}});
    ASSERT_TRUE(PanelProjectCatalogStore::save(catalog, *settings.defaults));
    // Compared as text because save decides whether to write by comparing bytes: key order, path
    // order and the escaped slashes must come out the same each time. Whether the evidence was
    // validated in this run is not among the stored keys.
    EXPECT_EQ(std::string(asStringView(*settings.defaults->dataForKey(PanelProjectCatalogStore::catalogKey))),
              R"({"entries":{"web":{"evidenceByScope":{"herdr:local":{"members":{"c1":{"repositories":[)"
              R"({"host":"local","path":"\/r","volume":"vol"}],"roots":[{"host":"local","path":"\/m","volume":"a"},)"
              R"({"host":"local","path":"\/a","volume":"vol"},{"host":"local","path":"\/z","volume":"vol"}]}},)"
              R"("retiredForNewAssociations":false}},"label":"web"}}})");

    // Observing starts after the first save, so only a write by the second one would be counted.
    int writes = 0;
    auto observation = settings.defaults->observe(std::string(PanelProjectCatalogStore::catalogKey),
                                                  [&writes](const auto&) { ++writes; });
    EXPECT_TRUE(PanelProjectCatalogStore::save(catalog, *settings.defaults));
    EXPECT_EQ(writes, 0) << "equal bytes are not written again";

    // Only the members are compared, since loaded evidence is no longer marked as validated in
    // this run.
    PanelProjectCatalog reloaded = PanelProjectCatalogStore::load(*settings.defaults);
    EXPECT_EQ(reloaded.entries.at("web").evidenceByScope.at("herdr:local").members,
              catalog.entries.at("web").evidenceByScope.at("herdr:local").members);

    // The evidence lacks retiredForNewAssociations. One missing key makes the whole catalogue load
    // as empty, not just the entry that has the gap.
    settings.setJSON(R"({"entries":{"web":{"evidenceByScope":{"herdr:local":{"members":{}}},"label":"web"}}})",
                     PanelProjectCatalogStore::catalogKey);
    EXPECT_TRUE(PanelProjectCatalogStore::load(*settings.defaults).entries.empty());
    settings.setJSON("not json", PanelProjectCatalogStore::catalogKey);
    EXPECT_TRUE(PanelProjectCatalogStore::load(*settings.defaults).entries.empty());
}
