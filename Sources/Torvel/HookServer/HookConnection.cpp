#include "Torvel/HookServer/HookConnection.h"

#include <unistd.h>

namespace torvel {

HookConnection::~HookConnection() {
    // Notifiers go before the descriptor they watch.
    readable.reset();
    writable.reset();
    readDeadline.reset();
    requestDeadline.reset();
    if (socket >= 0) ::close(socket);
}

} // namespace torvel
