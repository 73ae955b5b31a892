#pragma once

#include "Torvel/Store/StoreCore.h"
#include "TorvelCore/Support/Time.h"

#include <functional>
#include <memory>

namespace torvel::testing {

// Ends a store `makeStore` made, out of line, where the whole store is known.
struct StoreDeleter {
    void operator()(StoreCore* store) const;
};

// A whole store held by its plain side; `store->appState()` is its observable face.
using OwnedStore = std::unique_ptr<StoreCore, StoreDeleter>;

// A store as the app makes it, for the tests and benchmarks that reach only its plain side.
OwnedStore makeStore(std::function<TimePoint()> statusClock = [] { return WallClock::now(); },
                     std::shared_ptr<DoneRecordLog> doneRecordLog = nullptr);

// The plain side of a store the app made, for tests that hold its observable face from the app.
StoreCore& plainSide(AppState& store);

} // namespace torvel::testing
