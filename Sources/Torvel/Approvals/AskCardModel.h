#pragma once

#include "TorvelCore/Approvals/ApprovalKey.h"
#include "TorvelCore/Theme/ThemeColor.h"

#include <QColor>
#include <QObject>
#include <QString>

namespace torvel {

// What the two ask cards' models share: one change signal, announced on the next turn of the
// event loop, and the values their key rows hand the views.
class AskCardModel : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    static QColor qColor(const ThemeColor& color);
    // "lit", "ring" or "none", as the key lamp reads it.
    static QString lampName(ApprovalKey::Lamp lamp);

Q_SIGNALS:
    void changed();

protected:
    // Views learn of a change on the next turn: a row or key whose click ended its own item must
    // not be destroyed inside its handler. Several changes in one turn are one announcement.
    void announce();

private:
    bool announcePending = false;
};

} // namespace torvel
