#pragma once

#include <QObject>

#include <utility>

namespace torvel {

// Stores the value and emits the owner's change signal only when it differs, so comparable
// values announce only real changes.
template <typename Owner, typename Value>
bool assignObserved(Owner& owner, Value& field, Value value, void (Owner::*changed)()) {
    if (field == value) return false;
    field = std::move(value);
    Q_EMIT(owner.*changed)();
    return true;
}

} // namespace torvel
