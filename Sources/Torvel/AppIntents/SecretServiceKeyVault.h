#pragma once

#include "TorvelCore/Intents/IntentKeyVault.h"

namespace torvel {

// The intents' key in the desktop's Secret Service (GNOME Keyring, KeePassXC, KWallet's bridge)
// through libsecret, as one item of this app. Without a Secret Service on the session bus every
// read answers unavailable.
class SecretServiceKeyVault final : public IntentKeyVault {
public:
    Read read() override;
    bool write(const Bytes& key) override;
};

} // namespace torvel
