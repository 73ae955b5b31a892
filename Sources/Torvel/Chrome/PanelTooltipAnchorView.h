#pragma once

#include <QPointer>
#include <QQuickItem>
#include <optional>
#include <QRectF>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// moc reads this header as C++17 and cannot parse the comparison headers the site's identifier brings in.
#ifndef Q_MOC_RUN
#include "Torvel/Chrome/Tooltips/PanelTooltipSite.h"
#endif

namespace torvel {

class PanelTooltipCenter;

// An invisible item behind a control that tells where the control stands in the panel, for the
// tooltips anchored to it. It never takes the pointer and is no accessibility element. Given a
// text, it is the control's tooltip site: its owner tells it when the pointer comes and goes.
class PanelTooltipAnchorView : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    // A width limit for a bubble that wraps; 0 keeps the text on one line.
    Q_PROPERTY(qreal maximumWidth READ maximumWidth WRITE setMaximumWidth NOTIFY maximumWidthChanged)
    Q_PROPERTY(bool pointerInside READ pointerInside WRITE setPointerInside NOTIFY pointerInsideChanged)

public:
    explicit PanelTooltipAnchorView(QQuickItem* parent = nullptr);
    ~PanelTooltipAnchorView() override;

    // The item's bounds in its window's content, top-left origin; none off a window.
    std::optional<QRectF> panelFrame() const;
    // The views' form: the rectangle, or undefined.
    Q_INVOKABLE QVariant panelFrameForViews() const;

    QString text() const { return tip; }
    void setText(const QString& text);
    qreal maximumWidth() const { return widthLimit; }
    void setMaximumWidth(qreal width);
    bool pointerInside() const { return inside; }
    // Hands the entry or the exit to the tooltip centre, with the text and this item's frame.
    void setPointerInside(bool inside);

    // The panel's centre unless another is given.
    void setCenter(PanelTooltipCenter* center);

Q_SIGNALS:
    void textChanged();
    void maximumWidthChanged();
    void pointerInsideChanged();

private:
    PanelTooltipSite site;
    QPointer<PanelTooltipCenter> center;
    QString tip;
    qreal widthLimit = 0;
    bool inside = false;
};

} // namespace torvel
