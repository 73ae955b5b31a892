#include "Torvel/Usage/UsageState.h"

namespace torvel {

UsageState::UsageState(UsageStateHost& host, QObject* parent) : QObject(parent), host(host) {}

} // namespace torvel
