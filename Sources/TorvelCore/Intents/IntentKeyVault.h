#pragma once

#include "TorvelCore/Support/Bytes.h"

#include <optional>

namespace torvel {

// Where the intents' per-install key is kept: the desktop's secret store. Blocking: callers run
// it off the main thread.
class IntentKeyVault {
public:
    struct Read {
        bool available = false;     // false: no secret store answered (none running, locked, refused)
        std::optional<Bytes> item;  // what the store holds under the key's name, any length
    };

    virtual ~IntentKeyVault() = default;
    virtual Read read() = 0;
    // Replaces whatever was stored; false when nothing was kept.
    virtual bool write(const Bytes& key) = 0;
};

} // namespace torvel
