#pragma once

#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace torvel {

// The Cowork door's stage folder: the pixel-art folder filling the item's square, hidden from
// accessibility (the door speaks).
class CoworkPixelFolderView : public QQuickPaintedItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(CoworkPixelFolder)

public:
    explicit CoworkPixelFolderView(QQuickItem* parent = nullptr);

    void paint(QPainter* painter) override;
};

} // namespace torvel
