/*
 * Registers the account picker model with QML from outside its own header, as a type views can
 * name but not create.
 */
#pragma once

#include "Torvel/UsagePicker/UsageAccountPickerModel.h"

#include <QObject>
#include <QtQml/qqml.h>

namespace torvel {

struct UsageAccountPickerModelForeign {
    Q_GADGET
    QML_FOREIGN(torvel::UsageAccountPickerModel)
    QML_NAMED_ELEMENT(UsageAccountPickerModel)
    QML_UNCREATABLE("The usage header hands in its picker.")
};

} // namespace torvel
