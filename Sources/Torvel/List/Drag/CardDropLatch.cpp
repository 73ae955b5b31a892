/*
 * Raises a flag and lowers it again from a zero-delay timer, signalling both changes.
 */
#include "Torvel/List/Drag/CardDropLatch.h"

#include <QTimer>

namespace torvel {

void CardDropLatch::raise() {
    raised = true;
    Q_EMIT isRaisedChanged();
    QTimer::singleShot(0, this, [this] {
        raised = false;
        Q_EMIT isRaisedChanged();
    });
}

} // namespace torvel
