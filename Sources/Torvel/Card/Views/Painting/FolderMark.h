#pragma once

#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace torvel {

// The small folder outline of the folder doors, in the folder's front ink, lit under the pointer.
// Drawn over the whole item, which its view sizes `side` wide and `side` × 0.8125 high.
class FolderMark : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool lit READ lit WRITE setLit NOTIFY litChanged)

public:
    explicit FolderMark(QQuickItem* parent = nullptr);

    bool lit() const { return litValue; }
    void setLit(bool lit);

    void paint(QPainter* painter) override;

Q_SIGNALS:
    void litChanged();

private:
    bool litValue = false;
};

} // namespace torvel
