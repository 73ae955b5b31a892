#pragma once

namespace torvel {

class AppState;

// The base of the store's three parts that are not components (the shared state, the status
// driver's answers and the derived state): each holds its own state and declares its operations
// in its own header, and the store's plain side `StoreCore` derives from it. Inside its members
// the rest of the store is `store()`; the cast is checked where its file sees the whole store.
template <typename Topic>
class StoreTopic {
protected:
    StoreTopic() = default;
    ~StoreTopic() = default;

    AppState& store() { return static_cast<AppState&>(static_cast<Topic&>(*this)); }
    const AppState& store() const { return static_cast<const AppState&>(static_cast<const Topic&>(*this)); }
};

} // namespace torvel
