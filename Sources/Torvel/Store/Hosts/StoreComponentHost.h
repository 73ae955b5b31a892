#pragma once

namespace torvel {

class StoreCore;
class StoreCards;

// What every component host of the store shares: the store its calls are forwarded to, and the
// shared state it hands out.
template <typename Host>
class StoreComponentHost : public Host {
public:
    StoreComponentHost(StoreCore& store, StoreCards& shared) : store(store), shared(shared) {}

    StoreCards& cards() override { return shared; }

protected:
    StoreCore& store;
    StoreCards& shared;
};

} // namespace torvel
