#pragma once

#include "TorvelCore/Support/Time.h"

namespace torvel {

class StoreCards;

// What the remote removal needs of the store.
class RemoteRemovalHost {
public:
    virtual ~RemoteRemovalHost() = default;

    virtual StoreCards& cards() = 0;
    virtual void refreshDerivedState(TimePoint now) = 0;
};

} // namespace torvel
