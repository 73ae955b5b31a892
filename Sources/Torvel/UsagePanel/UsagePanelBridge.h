#pragma once

#include "Torvel/UsagePanel/UsageDetailsCenter.h"

#include <QFont>
#include <QObject>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace torvel {

// What the usage views ask of the app: the shared drawer centre, their words in the app's language
// and the faces they draw in. Every rule with a name is decided in C++ before a value reaches the
// views. One per engine. Main thread only.
class UsagePanelBridge : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(torvel::UsageDetailsCenter* details READ details CONSTANT)
    // Words follow the app's language: every text below reads it.
    Q_PROPERTY(QString language READ language NOTIFY languageChanged)
    Q_PROPERTY(double focusRingOutset READ focusRingOutset CONSTANT)

public:
    // How far the usage area's focus rings stand beyond their controls on every side.
    static constexpr double focusRingOutsetPoints = 3;

    explicit UsagePanelBridge(QObject* parent = nullptr);

    UsageDetailsCenter* details() const;
    QString language() const;
    double focusRingOutset() const { return focusRingOutsetPoints; }

    // A usage key's text in the app's language, its "%1$@"... filled with `arguments`.
    Q_INVOKABLE QString text(const QString& key, const QStringList& arguments = {}) const;
    // The app face at a size and weight, in the monospaced figures when `monospaced`.
    Q_INVOKABLE QFont face(double size, const QString& weight, bool monospaced = false) const;
    // A fill of `fill` across `width`, never narrower than `minimum`.
    Q_INVOKABLE double fillWidth(double fill, double width, double minimum) const;
    // The panel's tooltip for a site of the usage area; `anchor` in the panel's coordinates.
    Q_INVOKABLE void hoverTooltip(const QString& site, const QString& text, const QRectF& anchor, bool entered) const;
    Q_INVOKABLE QString newSite() const;

Q_SIGNALS:
    void languageChanged();
};

} // namespace torvel
