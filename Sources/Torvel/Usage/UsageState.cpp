/*
 * Loads the saved selection and forgotten accounts as the object is built.
 */
#include "Torvel/Usage/UsageState.h"

#include "Torvel/Usage/UsageStateHost.h"

namespace torvel {

// `selectionStore` must stay declared before both; `this->` reads the member, as the parameter is
// already moved from.
UsageState::UsageState(UsageStateHost& host, UsageSelectionStore selectionStore, QObject* parent)
    : QObject(parent),
      host(host),
      selectionStore(std::move(selectionStore)),
      selection(this->selectionStore.load()),
      forgotten(this->selectionStore.loadForgotten()) {}

AccountNameStore* UsageState::nameStore() const {
    return usageNameStoreOverride ? usageNameStoreOverride : &AccountNameStore::shared();
}

} // namespace torvel
