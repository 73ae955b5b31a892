#pragma once

#include "Torvel/List/Drag/SessionListDragController.h"

#include <QObject>
#include <QtQml/qqml.h>

namespace torvel {

// Makes the list's drag controller a type the overlays and the QML tools know; the list hands
// its one controller in.
struct SessionListDragControllerForeign {
    Q_GADGET
    QML_FOREIGN(torvel::SessionListDragController)
    QML_NAMED_ELEMENT(SessionListDragController)
    QML_UNCREATABLE("The list hands in its one drag controller.")
};

struct CardDropLatchForeign {
    Q_GADGET
    QML_FOREIGN(torvel::CardDropLatch)
    QML_NAMED_ELEMENT(CardDropLatch)
    QML_UNCREATABLE("The drag controller raises its one latch.")
};

} // namespace torvel
