#pragma once

#include "Torvel/SettingsUI/Pages/SoundEventRowModel.h"
#include "Torvel/SettingsUI/Pages/SoundPageModel.h"

#include <QObject>
#include <QtQml/qqml.h>

namespace torvel {

// The Sound page's models as types the views and the QML tools know.
struct SoundPageModelForeign {
    Q_GADGET
    QML_FOREIGN(torvel::SoundPageModel)
    QML_NAMED_ELEMENT(SoundPageModel)
};

struct SoundEventRowModelForeign {
    Q_GADGET
    QML_FOREIGN(torvel::SoundEventRowModel)
    QML_NAMED_ELEMENT(SoundEventRowModel)
    QML_UNCREATABLE("The Sound page's model makes its rows.")
};

} // namespace torvel
