#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace torvel {

// What the Claude desktop app's views ask of the C++ rules: the blind notice's words and look.
// One per engine, for `Torvel.ClaudeApp`'s views. Main thread only.
class ClaudeAppBridge : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit ClaudeAppBridge(QObject* parent = nullptr) : QObject(parent) {}

    Q_INVOKABLE QString blindNoticeTitle(const QString& language) const;
    Q_INVOKABLE QString blindNoticeSentence(const QString& language) const;
    Q_INVOKABLE QString blindNoticeSpoken(const QString& language) const;
    Q_INVOKABLE QString blindNoticeDismissLabel(const QString& language) const;
    Q_INVOKABLE double blindNoticeCloseOpacity(bool hovering) const;
};

} // namespace torvel
