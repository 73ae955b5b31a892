/*
 * Fixes the stored JSON form of the organization document and the folding of tool variants into
 * their family. Encoding is compared with literal text, and decoding is checked with complete,
 * incomplete and wrongly typed input, where a failure shows as nullopt. The folding tests compare
 * whole documents before and after, because a variant's label can appear in groups, folded groups,
 * card orders and homes alike.
 */
#include "TorvelCore/Organization/Document/OrganizationEnvelope.h"
#include "TorvelCore/Organization/Grouping/PanelFamily.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace torvel;

namespace {

// Members are written in alphabetical order without spaces, and empty ones are written too. The
// decoding test also starts from this text and spoils one member at a time.
const std::string emptyDocument =
    R"({"cardOrder":{},"foldedGroups":[],"groups":[],"homes":{},"inactiveLegacyHomes":{},"pinnedGroups":[],"version":1})";

// Labels are taken from PanelFamily and not spelled out, so the tests do not depend on how a
// header encodes its source.
std::string family(const std::string& source) { return PanelFamily::header(source); }

} // namespace

TEST(OrganizationEnvelope, writesTheStoredFormByteForByte) {
    EXPECT_EQ(OrganizationEnvelope{}.encoded(), emptyDocument);

    // The lists groups, pinnedGroups and the card orders keep their order and repeats, while
    // foldedGroups is a set and comes out sorted. Keys of maps are sorted too, so a precedes z.
    // Slashes are written with a backslash and the accented letter as plain UTF-8.
    OrganizationEnvelope document;
    document.groups = {"x", "x", "~/src/app"};
    document.pinnedGroups = {"b", "a"};
    document.foldedGroups = {"b", "a"};
    document.cardOrder = {{"z", {"k2", "k1", "k2"}}, {"a", {}}};
    document.homes = {{"k1", "z"}};
    document.inactiveLegacyHomes = {{"h", "caf\u00E9"}};
    EXPECT_EQ(document.encoded(),
              R"({"cardOrder":{"a":[],"z":["k2","k1","k2"]},"foldedGroups":["a","b"],"groups":["x","x","~\/src\/app"],)"
              R"("homes":{"k1":"z"},"inactiveLegacyHomes":{"h":"caf)" "\u00E9" R"("},"pinnedGroups":["b","a"],"version":1})");
    EXPECT_EQ(OrganizationEnvelope::decoded(document.encoded()), document);
    EXPECT_EQ(OrganizationEnvelope::decoded(document.encoded())->encoded(), document.encoded());
}

TEST(OrganizationEnvelope, replacesInvalidUTF8InsteadOfFailing) {
    OrganizationEnvelope document;
    // The byte FF never occurs in valid UTF-8. It becomes one replacement character, and the
    // expected text leaves the raw string for it because escapes are not interpreted there.
    document.groups = {std::string("bad\xFF")};
    EXPECT_EQ(document.encoded(), R"({"cardOrder":{},"foldedGroups":[],"groups":["bad)" "\uFFFD" R"("],"homes":{},"inactiveLegacyHomes":{},"pinnedGroups":[],"version":1})");
}

TEST(OrganizationEnvelope, readsOnlyDocumentsWithAllSevenMembers) {
    // An unknown member is ignored and is gone after the next write. Version 2 is accepted and
    // kept, repeated groups survive, and the repeated a among the folded groups collapses.
    const auto decoded = OrganizationEnvelope::decoded(
        R"({"note":1,"version":2,"groups":["x","x"],"pinnedGroups":[],"foldedGroups":["b","a","a"],"cardOrder":{},"homes":{},"inactiveLegacyHomes":{}})");
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->version, 2);
    EXPECT_EQ(decoded->groups, (std::vector<std::string>{"x", "x"}));
    EXPECT_EQ(decoded->foldedGroups, (std::set<std::string>{"a", "b"}));
    EXPECT_EQ(decoded->encoded().find("note"), std::string::npos);

    const JSON whole = JSON::parse(emptyDocument);
    // Each round changes a fresh copy, so the loop over whole is undisturbed and exactly one
    // member is at fault.
    for (const auto& [member, value] : whole.items()) {
        JSON missing = whole;
        missing.erase(member);
        EXPECT_EQ(OrganizationEnvelope::fromJSON(missing), std::nullopt) << "without " << member;
        JSON null = whole;
        null[member] = nullptr;
        EXPECT_EQ(OrganizationEnvelope::fromJSON(null), std::nullopt) << "null " << member;
    }
    // update replaces just the named member and leaves the other six valid, so each refusal is due
    // to the one wrong type.
    for (const char* wrong : {R"({"groups":[1]})", R"({"cardOrder":{"a":"b"}})", R"({"homes":{"a":[]}})",
                                     R"({"version":"1"})", R"({"foldedGroups":{}})"}) {
        JSON document = whole;
        document.update(JSON::parse(wrong));
        EXPECT_EQ(OrganizationEnvelope::fromJSON(document), std::nullopt) << wrong;
    }
}

TEST(OrganizationEnvelope, foldsToolVariantFamiliesIntoTheirFamily) {
    const std::string cursor = family("cursor");
    const std::string cursorCli = family("cursor-cli");
    struct Case {
        std::string name;
        OrganizationEnvelope given;
        OrganizationEnvelope folded;
    };
    const auto groups = [](std::vector<std::string> labels) {
        OrganizationEnvelope document;
        document.groups = std::move(labels);
        return document;
    };
    // The family is present and open while only its variant is folded. The result has no folded
    // group, so merging never hides an open family.
    OrganizationEnvelope foldedVariantBesideOpenFamily = groups({cursor});
    foldedVariantBesideOpenFamily.foldedGroups = {cursorCli};
    OrganizationEnvelope foldedVariantAlone;
    foldedVariantAlone.foldedGroups = {cursorCli};
    OrganizationEnvelope foldedFamilyAlone;
    foldedFamilyAlone.foldedGroups = {cursor};
    OrganizationEnvelope orders;
    // The family's own cards come first and a card in both orders is kept once: a, b joined with
    // b, c gives a, b, c. For trae, two variants add x and y after z.
    orders.cardOrder = {{cursor, {"a", "b"}}, {cursorCli, {"b", "c"}},
                        {family("trae"), {"z"}}, {family("traecli"), {"x"}}, {family("traecn"), {"y"}}};
    OrganizationEnvelope foldedOrders;
    foldedOrders.cardOrder = {{cursor, {"a", "b", "c"}}, {family("trae"), {"z", "x", "y"}}};
    OrganizationEnvelope homes;
    // Only the group labels on the value side are folded; the card keys stay as they are.
    homes.homes = {{"k", cursorCli}};
    homes.inactiveLegacyHomes = {{"h", family("traecn")}};
    OrganizationEnvelope foldedHomes;
    foldedHomes.homes = {{"k", cursor}};
    foldedHomes.inactiveLegacyHomes = {{"h", family("trae")}};

    // A merged label takes the place of whichever came first, so variant, X, family becomes
    // family, X. Two variants also merge when the family itself is absent, as with the claude
    // apps. A label whose tail cannot be decoded is left untouched.
    const std::vector<Case> cases{
        {"no variant keeps repeats", groups({"x", "x", family("codex")}), groups({"x", "x", family("codex")})},
        {"family first", groups({cursor, "X", cursorCli}), groups({cursor, "X"})},
        {"variant first", groups({cursorCli, "X", cursor}), groups({cursor, "X"})},
        {"claude apps", groups({family("cowork"), family("claudechat")}), groups({family("claude")})},
        {"not base64", groups({"No workspace \u00B7 family:%%"}), groups({"No workspace \u00B7 family:%%"})},
        {"open family stays open", foldedVariantBesideOpenFamily, groups({cursor})},
        {"folded variant alone", foldedVariantAlone, foldedFamilyAlone},
        {"card orders join", orders, foldedOrders},
        {"homes", homes, foldedHomes},
    };
    for (const Case& c : cases) {
        const OrganizationEnvelope folded = c.given.foldingToolVariants();
        EXPECT_EQ(folded, c.folded) << c.name;
        EXPECT_EQ(folded.foldingToolVariants(), folded) << c.name << ": folding twice changes nothing";
    }
}
