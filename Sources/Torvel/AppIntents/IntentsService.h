#pragma once

#include <QObject>

#include <memory>

namespace torvel {

// The intents on this login's session bus, over the app's store and key, alive while the returned
// object is; none where there is no bus or another process holds the name. Kept apart from the
// adaptor so that what starts it needs no D-Bus headers.
std::unique_ptr<QObject> startIntentsService();

} // namespace torvel
