#pragma once

#include "Torvel/Chrome/MorphTextModel.h"

#include <QObject>
#include <QtQml/qqml.h>

namespace torvel {

// Makes the morph's state a type that `MorphText` creates, one per text.
struct MorphTextModelForeign {
    Q_GADGET
    QML_FOREIGN(torvel::MorphTextModel)
    QML_NAMED_ELEMENT(MorphTextModel)
};

} // namespace torvel
