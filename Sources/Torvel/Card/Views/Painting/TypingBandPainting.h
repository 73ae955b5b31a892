#pragma once

#include <QFont>
#include <QQuickPaintedItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace torvel {

// The typing indicator's band of light, drawn through its letters: the label painted again over
// itself in the band's white gradient, so only the letters light up. Painted rather than masked by
// a shader, so every renderer draws it.
class TypingBandPainting : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY changed)
    Q_PROPERTY(QFont font READ font WRITE setFont NOTIFY changed)
    Q_PROPERTY(bool bright READ bright WRITE setBright NOTIFY changed)
    // The band's left edge in the item's space.
    Q_PROPERTY(double bandX READ bandX WRITE setBandX NOTIFY changed)

public:
    explicit TypingBandPainting(QQuickItem* parent = nullptr);

    QString text() const { return label; }
    void setText(const QString& text);
    QFont font() const { return labelFont; }
    void setFont(const QFont& font);
    bool bright() const { return isBright; }
    void setBright(bool bright);
    double bandX() const { return bandLeft; }
    void setBandX(double x);

    void paint(QPainter* painter) override;

Q_SIGNALS:
    void changed();

private:
    // Whether a band with this left edge lies over any of the label.
    bool lightsLabel(double left) const;

    QString label;
    QFont labelFont;
    bool isBright = false;
    double bandLeft = 0;
};

} // namespace torvel
