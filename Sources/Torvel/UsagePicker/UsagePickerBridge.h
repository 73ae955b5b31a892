#pragma once

#include <QColor>
#include <QFont>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace torvel {

// What the usage picker's, rows' and readings' views ask of the C++ rules: the dial's path, the
// face's sizes and lights, each reading line's font, colour and opacity, the plan badge's text. One
// per engine. Main thread only.
class UsagePickerBridge : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // The language the spoken texts are in; the views pass it, so a change re-words them.
    Q_PROPERTY(QString language READ language NOTIFY languageChanged)

public:
    explicit UsagePickerBridge(QObject* parent = nullptr);

    // SVG path data of the dial over a width by height rectangle at the origin.
    Q_INVOKABLE QString dialPath(double width, double height) const;
    // {dialSide, height, radius, lineWidth}.
    Q_INVOKABLE QVariantMap faceMetrics(bool compact) const;
    Q_INVOKABLE QColor faceFill(bool pressed, bool hovered) const;

    // `line` is "caption", "figure" or "reset"; `palette` "panel", "settingsDark" or "settingsLight".
    Q_INVOKABLE QFont readingFont(const QString& line, const QString& palette) const;
    Q_INVOKABLE QColor readingColor(const QString& line, const QString& palette) const;
    Q_INVOKABLE double readingOpacity(const QString& line, const QString& palette, bool increasedContrast, bool stale,
                                      bool hot) const;
    // The settings window's appearance: dark when its window colour's lightness is below one half.
    Q_INVOKABLE QString settingsPalette(const QColor& windowColor) const;

    Q_INVOKABLE QString planBadgeText(const QString& plan) const;
    Q_INVOKABLE QFont planBadgeFont() const;

    // A footer row's window block, from a window of the usage values: "usage-block-<id>-<kind>",
    // "5-hour limit details", and "58% left, collapsed".
    Q_INVOKABLE QString blockIdentifier(const QString& accountID, const QString& kind) const;
    Q_INVOKABLE QString blockLabel(const QVariantMap& window, const QString& language) const;
    Q_INVOKABLE QString blockValue(const QVariantMap& window, bool open, const QString& language) const;

    QString language() const;

Q_SIGNALS:
    void languageChanged();
};

} // namespace torvel
