#include "TorvelCore/Intents/IntentIdentity.h"

#include "TorvelCore/Settings/UserDefaults.h"
#include "TorvelCore/Support/Base64.h"
#include "TorvelCore/Support/Digest/HMACSHA256.h"

namespace torvel::IntentIdentity {

std::string entityID(std::string_view storageKey, const Bytes& secret) {
    const auto code = HMACSHA256::authenticationCode(storageKey, asStringView(secret));
    return "s1." + Base64::urlSafeUnpadded(Bytes(code.begin(), code.begin() + 16));
}

Secret secret(IntentKeyVault& vault, UserDefaults& defaults,
              const std::function<Bytes(std::size_t count)>& randomBytes) {
    const IntentKeyVault::Read stored = vault.read();
    if (stored.item && stored.item->size() == keyLength) return {*stored.item, true};

    if (!stored.item) {
        if (std::optional<Bytes> left = defaults.dataForKey(legacyDefaultsKey); left && left->size() == keyLength) {
            // Without a vault the earlier install's key still names this run's conversations as
            // before; it moves out of the file only once a vault keeps it.
            if (stored.available && vault.write(*left)) defaults.removeObject(legacyDefaultsKey);
            return {*left, true};
        }
    }

    Secret made{randomBytes(keyLength), false};
    if (stored.available) made.kept = vault.write(made.key);
    if (made.kept) defaults.removeObject(legacyDefaultsKey);
    return made;
}

} // namespace torvel::IntentIdentity
