#pragma once

#include <QQuickItem>
#include <optional>
#include <QRectF>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace torvel {

// An invisible item behind a control that tells where the control stands in the panel, for the
// tooltips anchored to it. It never takes the pointer and is no accessibility element.
class PanelTooltipAnchorView : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit PanelTooltipAnchorView(QQuickItem* parent = nullptr);

    // The item's bounds in its window's content, top-left origin; none off a window.
    std::optional<QRectF> panelFrame() const;
    // The views' form: the rectangle, or undefined.
    Q_INVOKABLE QVariant panelFrameForViews() const;
};

} // namespace torvel
