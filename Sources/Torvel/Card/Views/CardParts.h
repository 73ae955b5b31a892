#pragma once

#include "Torvel/Card/Views/TickSpark.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace torvel {

// What the card parts' views ask of the C++ rules: theme tokens, the app's fonts, words and the
// motion of marks and sparks. Main thread only.
class CardParts : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit CardParts(QObject* parent = nullptr);

    // A theme token by its palette name; transparent for a name the palette lacks.
    Q_INVOKABLE QColor token(const QString& name) const;
    Q_INVOKABLE QFont roleFont(const QString& role) const;
    // The role's font with letter tracking of `tracking` points, for text the view tracks.
    Q_INVOKABLE QFont trackedRoleFont(const QString& role, double tracking) const;
    // The role's letter tracking in points.
    Q_INVOKABLE double roleTracking(const QString& role) const;
    Q_INVOKABLE QFont sizedFont(double size, const QString& weight) const;
    // The system's own proportional font where a part asks for it; monospaced text in the app's
    // monospaced family, at whole pixels.
    Q_INVOKABLE QFont systemFont(double size, const QString& weight) const;
    Q_INVOKABLE QFont monospacedFont(double size, const QString& weight) const;
    Q_INVOKABLE QString text(const QString& key) const;

    // A priority mark's frame: `motion` is "settle", "breath" or empty for a still mark.
    Q_INVOKABLE double priorityMarkOpacity(const QString& motion, double t) const;
    Q_INVOKABLE double priorityMarkScale(const QString& motion, double t) const;
    Q_INVOKABLE QList<torvel::TickSpark> sparks(double v, bool isJustDone) const;
    // The offsets of a failed jump's shake, in points: empty under the app's reduced motion.
    Q_INVOKABLE QList<int> shakeOffsets() const;
};

} // namespace torvel
