#pragma once

namespace torvel {

class StoreCore;

// The base of the store's three parts that are not components (the shared state, the status
// driver's answers and the derived state): each holds its own state and declares its operations
// in its own header, and the store's plain side `StoreCore` derives from it. Inside its members
// the rest of the store is `store()`; the cast is checked where its file sees `StoreCore`.
template <typename Topic>
class StoreTopic {
protected:
    StoreTopic() = default;
    ~StoreTopic() = default;

    StoreCore& store() { return static_cast<StoreCore&>(static_cast<Topic&>(*this)); }
    const StoreCore& store() const { return static_cast<const StoreCore&>(static_cast<const Topic&>(*this)); }
};

} // namespace torvel
