#pragma once

#include "Torvel/Jump/JumpFailureBannerModel.h"

#include <QObject>
#include <QtQml/qqml.h>

namespace torvel {

// The banner's model as a type the views and the QML tools know; its host hands it in.
struct JumpFailureBannerModelForeign {
    Q_GADGET
    QML_FOREIGN(torvel::JumpFailureBannerModel)
    QML_NAMED_ELEMENT(JumpFailureBannerModel)
    QML_UNCREATABLE("The banner's host hands in its model.")
};

} // namespace torvel
