#pragma once

#include "Torvel/List/SessionListController.h"
#include "Torvel/List/SessionListRowsModel.h"

#include <QObject>
#include <QtQml/qqml.h>

namespace torvel {

// The list's model as a type the views make and the QML tools check.
struct SessionListControllerForeign {
    Q_GADGET
    QML_FOREIGN(torvel::SessionListController)
    QML_NAMED_ELEMENT(SessionListController)
};

struct SessionListRowsModelForeign {
    Q_GADGET
    QML_FOREIGN(torvel::SessionListRowsModel)
    QML_NAMED_ELEMENT(SessionListRowsModel)
    QML_UNCREATABLE("Rows come from the list's controller.")
};

} // namespace torvel
