#pragma once

#include <QQuickPaintedItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace torvel {

// The round done tick drawn over the item: wash, ring and the check drawn in to `drawn` at `fade`,
// in the inks of its phase ("rest", "cardHover", "pointer", "justDone" or "done").
class DoneTickPainting : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString phase READ phase WRITE setPhase NOTIFY changed)
    Q_PROPERTY(double drawn READ drawn WRITE setDrawn NOTIFY changed)
    Q_PROPERTY(double fade READ fade WRITE setFade NOTIFY changed)

public:
    explicit DoneTickPainting(QQuickItem* parent = nullptr);

    QString phase() const { return phaseName; }
    void setPhase(const QString& phase);
    double drawn() const { return drawnPart; }
    void setDrawn(double drawn);
    double fade() const { return fadeFactor; }
    void setFade(double fade);

    void paint(QPainter* painter) override;

Q_SIGNALS:
    void changed();

private:
    QString phaseName = QStringLiteral("rest");
    double drawnPart = 1;
    double fadeFactor = 1;
};

} // namespace torvel
