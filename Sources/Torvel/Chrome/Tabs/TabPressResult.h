#pragma once

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace torvel {

// What a press on a tab makes of the selection, in Qt's terms.
class TabPressResult {
    Q_GADGET
    QML_VALUE_TYPE(tabPressResult)
    Q_PROPERTY(QStringList selection MEMBER selection CONSTANT)
    Q_PROPERTY(bool changed MEMBER changed CONSTANT)

public:
    // The tabs' raw values, in the tabs' own order.
    QStringList selection;
    // False when the press left the selection as it was: the view reports nothing then.
    bool changed = false;

    bool operator==(const TabPressResult&) const = default;
};

} // namespace torvel
