#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

namespace torvel {

// The marks of the app's own wording that no shipped face draws, drawn as the app's symbols: inside
// a wrapped text as an image of the symbol, or beside a text as a symbol item. Main thread only.
class InlineSymbols : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString worktreeSymbol READ worktreeSymbol CONSTANT)

public:
    // "⧉": a linked worktree.
    static constexpr char16_t worktreeMark = u'\u29C9';

    // Gives the engine the symbol images the styled texts name.
    static InlineSymbols* create(QQmlEngine* engine, QJSEngine* script);

    static QString worktreeSymbol() { return QStringLiteral("square.on.square"); }

    Q_INVOKABLE static bool holdsSymbols(const QString& text);
    // The text as styled text: its own characters escaped, its line breaks kept, and every mark an
    // image of its symbol `pixelSize` square in `color`.
    Q_INVOKABLE static QString styled(const QString& text, const QColor& color, int pixelSize);

private:
    explicit InlineSymbols(QObject* parent = nullptr);
};

} // namespace torvel
