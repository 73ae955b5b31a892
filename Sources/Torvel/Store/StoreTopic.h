#pragma once

namespace torvel {

class AppState;

// The base of each of the store's topics (`AppStateArchive`, `AppStateLiveness`, ...): a topic
// holds its own state and declares its operations in its own header, and `AppState` derives from
// every topic, so callers keep calling `store.archive(id)`. Inside a topic's members the rest of
// the store is `store()`; the cast is checked where a topic's file sees the whole store.
template <typename Topic>
class StoreTopic {
protected:
    StoreTopic() = default;
    ~StoreTopic() = default;

    AppState& store() { return static_cast<AppState&>(static_cast<Topic&>(*this)); }
    const AppState& store() const { return static_cast<const AppState&>(static_cast<const Topic&>(*this)); }
};

} // namespace torvel
