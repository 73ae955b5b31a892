#pragma once

#include "Torvel/Store/StoreCards.h"

namespace torvel {

// One store operation for its scope: a component's work announces what it touched once, when the
// outermost operation around it ends (the store's own `ObservationBatch` is the same count).
class StoreOperation {
public:
    explicit StoreOperation(StoreCards& cards) : cards(cards) { cards.beginOperation(); }
    ~StoreOperation() { cards.endOperation(); }
    StoreOperation(const StoreOperation&) = delete;
    StoreOperation& operator=(const StoreOperation&) = delete;

private:
    StoreCards& cards;
};

} // namespace torvel
