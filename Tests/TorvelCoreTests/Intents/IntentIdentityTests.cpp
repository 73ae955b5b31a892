/*
 * Checks how opaque ids are derived from a conversation's storage key and a 32-byte secret, and
 * where that secret comes from. The secret is taken from the key vault, else from a value an
 * earlier install left in the settings, else from a random source. A fake vault, temporary
 * settings and a predictable byte source let each case tell these origins apart by the fill byte
 * of the key.
 */
#include "TorvelCore/Intents/IntentIdentity.h"

#include "Support/TemporarySettings.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

namespace torvel {
namespace {

class FakeVault final : public IntentKeyVault {
public:
    // While this is false, reads report the vault as unavailable and hide the item, and writes are
    // refused and leave the item as it was.
    bool available = true;
    std::optional<Bytes> item;
    int writes = 0;

    Read read() override { return {available, available ? item : std::nullopt}; }
    bool write(const Bytes& key) override {
        if (!available) return false;
        ++writes;
        item = key;
        return true;
    }
};

Bytes filled(std::uint8_t byte, std::size_t count) { return Bytes(count, byte); }

// Each call gives fresh bytes, so a made key is told from an earlier one.
std::function<Bytes(std::size_t)> counting() {
    // The counter is shared through a pointer because std::function copies its target; copies of
    // the source still go on counting together. The first call fills with 0x40, the second with
    // 0x41.
    auto next = std::make_shared<std::uint8_t>(0x40);
    return [next](std::size_t count) { return filled((*next)++, count); };
}

TEST(IntentIdentity, entityIdsAreOpaqueStableAndPerKey) {
    // The 22 characters come from the URL-safe base64 alphabet without padding, so "/", "+" and
    // "=" from a storage key cannot show up in an id.
    const std::regex shape("^s1\\.[A-Za-z0-9_-]{22}$");
    const Bytes key = filled(7, 32);
    std::set<std::string> seen;
    // The empty text and a non-ASCII text are accepted as storage keys like any other.
    for (const std::string storageKey : {"conversation:v1:WyJhIl0=", "conversation:v1:WyJiIl0=", "", "ü/+="}) {
        const std::string id = IntentIdentity::entityID(storageKey, key);
        EXPECT_TRUE(std::regex_match(id, shape)) << id;
        EXPECT_EQ(id, IntentIdentity::entityID(storageKey, key)) << "the same conversation keeps its id";
        EXPECT_NE(id, IntentIdentity::entityID(storageKey, filled(8, 32))) << "another key, another id";
        seen.insert(id);
    }
    EXPECT_EQ(seen.size(), 4u);
}

TEST(IntentIdentity, theKeyComesFromTheVaultElseTheEarlierInstallElseIsMade) {
    struct Case {
        const char* label;
        bool available;
        std::optional<Bytes> item;
        std::optional<Bytes> legacy;
        bool expectMade;           // a fresh key from the random source
        std::optional<Bytes> expectKey;
        // Kept is false in just one row: no vault and no earlier key, so the made key lasts for
        // this run.
        bool expectKept;
        bool expectLegacyLeft;
        // An empty value here means the item is not compared with a fixed key, not that the vault
        // should be empty.
        std::optional<Bytes> expectItem;
    };
    const Bytes stored = filled(1, 32), left = filled(2, 32);
    // A key counts only at exactly 32 bytes; 31, 33 and 16 are passed over. A valid vault key
    // leaves the earlier install's value alone, while an available vault without one ends with
    // that value removed from the settings, whether it was moved in or replaced by a made key.
    const std::vector<Case> cases{
        {"the vault's key", true, stored, left, false, stored, true, true, stored},
        {"the vault holds 31 bytes", true, filled(1, 31), std::nullopt, true, std::nullopt, true, false, std::nullopt},
        {"the vault holds 33 bytes", true, filled(1, 33), left, true, std::nullopt, true, false, std::nullopt},
        {"an earlier install's key moves in", true, std::nullopt, left, false, left, true, false, left},
        {"a legacy value of the wrong length", true, std::nullopt, filled(2, 16), true, std::nullopt, true, false,
         std::nullopt},
        {"no vault: a run key, nowhere written", false, std::nullopt, std::nullopt, true, std::nullopt, false, false,
         std::nullopt},
        {"no vault: the earlier install's key stays where it is", false, std::nullopt, left, false, left, true, true,
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        testing::TemporarySettings settings;
        if (c.legacy) settings.defaults->set(*c.legacy, IntentIdentity::legacyDefaultsKey);
        FakeVault vault;
        vault.available = c.available;
        vault.item = c.item;
        const IntentIdentity::Secret secret = IntentIdentity::secret(vault, *settings.defaults, counting());
        EXPECT_EQ(secret.key.size(), 32u);
        if (c.expectKey) {
            EXPECT_EQ(secret.key, *c.expectKey);
        }
        if (c.expectMade) {
            // 0x40 shows that the key came from the first draw on the source.
            EXPECT_EQ(secret.key, filled(0x40, 32));
        }
        EXPECT_EQ(secret.kept, c.expectKept);
        EXPECT_EQ(settings.defaults->dataForKey(IntentIdentity::legacyDefaultsKey).has_value(), c.expectLegacyLeft);
        if (c.expectItem) {
            EXPECT_EQ(vault.item, c.expectItem);
        }
        if (c.expectMade && c.available) {
            EXPECT_EQ(vault.item, secret.key) << "the made key replaced the item";
        }
        if (!c.available) {
            EXPECT_EQ(vault.writes, 0);
        }
    }
}

} // namespace
} // namespace torvel
