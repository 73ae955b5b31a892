/*
 * Checks that a project association survives being written to JSON and read back, and that reading
 * is strict about what it needs. A stored text and an equivalent object serve as the two sides of
 * each comparison. Damaged copies of the text must give no association at all, while unknown extra
 * keys are passed over.
 */
#include "TorvelCore/Organization/Projects/ProjectAssociation.h"

#include <gtest/gtest.h>

using namespace torvel;

namespace {

// Lists the paths in the opposite order from association(), so the two are equal only if the order
// of the array does not matter.
const char* storedAssociation = R"({
  "conversationKey": "claude:abc",
  "match": {"group": "app", "strength": 2},
  "paths": [
    {"host": "local", "volume": "V1", "path": "/w/app/.git"},
    {"host": "local", "volume": "V1", "path": "/w/app-fix"}
  ],
  "evidenceScope": "project:local",
  "wasStructural": false
})";

ProjectAssociation association() {
    return ProjectAssociation{
        "claude:abc",
        ProjectMatch{"app", AffinityStrength::directRoot},
        {ProjectPathIdentity{"local", "V1", "/w/app-fix"}, ProjectPathIdentity{"local", "V1", "/w/app/.git"}},
        "project:local",
        false};
}

} // namespace

TEST(ProjectAssociation, storedFormKeepsMatchAndPathSet) {
    const JSON stored = JSON::parse(storedAssociation);
    EXPECT_EQ(ProjectAssociation::fromJSON(stored), association());

    // Paths are a set: compare the written array without its order.
    JSON written = association().toJSON();
    ASSERT_TRUE(written["paths"].is_array());
    std::set<ProjectPathIdentity> writtenPaths;
    for (const JSON& path : written["paths"]) writtenPaths.insert(*ProjectPathIdentity::fromJSON(path));
    // The array's own size is checked because the set would hide a path written twice.
    EXPECT_EQ(written["paths"].size(), 2u);
    EXPECT_EQ(writtenPaths, association().paths);
    // With the paths gone from both sides, the rest must be equal key for key, so an extra written
    // key would show up too.
    written.erase("paths");
    JSON expected = stored;
    expected.erase("paths");
    EXPECT_EQ(written, expected);

    EXPECT_EQ(ProjectAssociation::fromJSON(association().toJSON()), association());
}

TEST(ProjectAssociation, emptyPathsAndStructuralFlagRoundTrip) {
    const ProjectAssociation structural{"k", ProjectMatch{"ws", AffinityStrength::commonRepository}, {},
                                        "herdr:local", true};
    const JSON written = structural.toJSON();
    // Empty paths are written as an empty array, not left out, since reading fails without the
    // key.
    EXPECT_EQ(written["paths"], JSON::array());
    EXPECT_EQ(written["match"], JSON::parse(R"({"group": "ws", "strength": 1})"));
    EXPECT_EQ(ProjectAssociation::fromJSON(written), structural);
}

TEST(ProjectAssociation, readingFailsOnMissingKeysAndUnknownStrength) {
    // A null value removes the key at the pointer and any other value replaces what is there. For
    // "/paths/0/volume" the parent is the first path object and the last part is the key to erase.
    const auto edited = [](const char* pointer, JSON value) {
        JSON stored = JSON::parse(storedAssociation);
        const JSON::json_pointer at(pointer);
        if (value.is_null()) {
            stored[at.parent_pointer()].erase(at.back());
        } else {
            stored[at] = value;
        }
        return stored;
    };
    // Only strengths 1 and 2 are valid, so 0 and 3 test just outside both ends. Text in place of a
    // number or a bool is refused, not converted.
    const struct {
        const char* name;
        JSON stored;
    } cases[] = {
        {"strength 3", edited("/match/strength", 3)},
        {"strength 0", edited("/match/strength", 0)},
        {"strength as text", edited("/match/strength", "2")},
        {"no conversationKey", edited("/conversationKey", nullptr)},
        {"no match", edited("/match", nullptr)},
        {"no group", edited("/match/group", nullptr)},
        {"no paths", edited("/paths", nullptr)},
        {"path without volume", edited("/paths/0/volume", nullptr)},
        {"paths as object", edited("/paths", JSON::object())},
        {"no evidenceScope", edited("/evidenceScope", nullptr)},
        {"no wasStructural", edited("/wasStructural", nullptr)},
        {"wasStructural as text", edited("/wasStructural", "false")},
    };
    for (const auto& c : cases) EXPECT_FALSE(ProjectAssociation::fromJSON(c.stored)) << c.name;

    // Keys the reader does not know, at the top or inside match, must not make it fail.
    JSON withExtra = JSON::parse(storedAssociation);
    withExtra["later"] = true;
    withExtra["match"]["note"] = "x";
    EXPECT_EQ(ProjectAssociation::fromJSON(withExtra), association());
}
