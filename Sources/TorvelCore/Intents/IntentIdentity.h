#pragma once

#include "TorvelCore/Intents/IntentKeyVault.h"
#include "TorvelCore/Support/Bytes.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>


namespace torvel {

class UserDefaults;

// Opaque, stable names for the conversations the intents speak about: "s1." and 22 URL-safe
// Base64 characters of an HMAC under a key of this install, so that a name carries no session
// id, path or title and means nothing on another computer.
namespace IntentIdentity {

inline constexpr std::size_t keyLength = 32;
// The defaults key an earlier install may have left its key under; taken over once.
inline constexpr std::string_view legacyDefaultsKey = "appIntentsEntitySecret";

std::string entityID(std::string_view storageKey, const Bytes& secret);

struct Secret {
    Bytes key;
    // False: nothing keeps it (no secret store took it), so it lives for this run only and every
    // id changes at the next one.
    bool kept = false;
};

// The key from the vault; else the one an earlier install left in the defaults, moved into the
// vault; else a new one from `randomBytes`, stored in the vault (never in a file).
Secret secret(IntentKeyVault& vault, UserDefaults& defaults,
              const std::function<Bytes(std::size_t count)>& randomBytes);

} // namespace IntentIdentity

} // namespace torvel
