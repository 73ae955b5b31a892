/*
 * Makes and ends whole AppState stores for tests that hold them only as StoreCore, here where the
 * full AppState type is known.
 */
#include "TorvelTests/Store/OwnedStore.h"

#include "Torvel/Store/AppState.h"

namespace torvel::testing {

// The delete goes through the AppState that makeStore allocated, so the whole object ends and not
// just its StoreCore part.
void StoreDeleter::operator()(StoreCore* store) const { delete &store->appState(); }

OwnedStore makeStore(std::function<TimePoint()> statusClock, std::shared_ptr<DoneRecordLog> doneRecordLog) {
    return OwnedStore(new AppState(std::move(statusClock), std::move(doneRecordLog)));
}

StoreCore& plainSide(AppState& store) { return store; }

} // namespace torvel::testing
