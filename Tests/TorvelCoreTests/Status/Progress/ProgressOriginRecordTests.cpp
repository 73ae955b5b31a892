/*
 * Checks that an origin record survives being written to JSON and read back, and that reading
 * turns down a record as a whole when one of its members is malformed.
 */
#include "TorvelCore/Status/Progress/ProgressOriginRecord.h"
#include "TorvelCore/Support/ISO8601.h"

#include <gtest/gtest.h>

using namespace torvel;

namespace {

ProgressFact sampleFact() {
    return ProgressFact{ProgressChildKey{"claude", "agent-1", "agent-1"}, "b1", "tool:42", ProgressFactKind::completed,
                        ProgressStamp{"transcript", 7, "line-7", ISO8601::parse("2025-03-01T09:15:00Z")}, "Explore"};
}

} // namespace

TEST(ProgressOriginRecord, roundTripsThroughJSON) {
    // An empty parent also round-trips: reading asks for a text, not for a filled one.
    const ProgressOriginRecord records[] = {
        {"parent", sampleFact(), "human-3", ProgressStamp{"transcript", 3, "line-3", std::nullopt}},
        {"parent", sampleFact(), std::nullopt, std::nullopt},
        {"parent", std::nullopt, "human-3", ProgressStamp{"transcript", 3, "line-3", std::nullopt}},
        {"", std::nullopt, std::nullopt, std::nullopt},
    };
    for (const ProgressOriginRecord& record : records) {
        EXPECT_EQ(ProgressOriginRecord::fromJSON(record.toJSON()), record) << record.toJSON().dump();
    }
    // Empty optional members are left out of the JSON, not written as null.
    const JSON bare = ProgressOriginRecord{"parent", std::nullopt, std::nullopt, std::nullopt}.toJSON();
    EXPECT_EQ(bare, JSON({{"parentID", "parent"}}));
}

TEST(ProgressOriginRecord, refusesAMissingParentOrAMalformedMember) {
    // Optional members are still checked when present. The stamp here has a domain but no sequence
    // or id, and that alone refuses the record.
    const JSON cases[] = {
        JSON::object(),
        JSON({{"parentID", 3}}),
        JSON({{"parentID", "p"}, {"fact", "not a fact"}}),
        JSON({{"parentID", "p"}, {"stamp", {{"domain", "d"}}}}),
        JSON({{"parentID", "p"}, {"humanBatch", false}}),
        JSON::array(),
    };
    for (const JSON& json : cases) EXPECT_EQ(ProgressOriginRecord::fromJSON(json), std::nullopt) << json.dump();

    // Unknown keys are passed over, and a null fact reads as no fact.
    const auto withExtra = ProgressOriginRecord::fromJSON(JSON({{"parentID", "p"}, {"later", 1}, {"fact", nullptr}}));
    ASSERT_TRUE(withExtra.has_value());
    EXPECT_EQ(withExtra->fact, std::nullopt);
}
