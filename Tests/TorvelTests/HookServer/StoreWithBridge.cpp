/*
 * Creates the fixture's owned app state, then binds the store reference to it.
 */
#include "TorvelTests/HookServer/StoreWithBridge.h"

#include "Torvel/Store/AppState.h"

namespace torvel::testing {

StoreWithBridge::StoreWithBridge() : owned(std::make_unique<AppState>()), store(*owned) {}

StoreWithBridge::~StoreWithBridge() = default;

} // namespace torvel::testing
