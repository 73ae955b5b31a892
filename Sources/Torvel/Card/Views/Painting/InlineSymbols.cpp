/*
 * Turns plain wording into styled text in which each worktree mark becomes an inline image. The
 * markup names an image provider that create registers, so the images load only in an engine that
 * has it.
 */
#include "Torvel/Card/Views/Painting/InlineSymbols.h"

#include "Torvel/Card/Glyphs/SymbolImageProvider.h"

#include <QQmlEngine>

namespace torvel {

InlineSymbols::InlineSymbols(QObject* parent) : QObject(parent) {}

InlineSymbols* InlineSymbols::create(QQmlEngine* engine, QJSEngine*) {
    const QString provider = QString::fromLatin1(SymbolImageProvider::id);
    // The engine owns the provider once it is added, so it is not deleted here. The check keeps
    // one already registered under this id.
    if (engine && !engine->imageProvider(provider)) engine->addImageProvider(provider, new SymbolImageProvider);
    return new InlineSymbols;
}

bool InlineSymbols::holdsSymbols(const QString& text) { return text.contains(QChar(worktreeMark)); }

QString InlineSymbols::styled(const QString& text, const QColor& color, int pixelSize) {
    // The size fills both width and height, which makes the image square. The colour's name starts
    // with a hash sign, which would begin a URL fragment, so mid(1) drops it: opaque white becomes
    // ffffffff.
    const QString image = QStringLiteral("<img src=\"image://%1/%2/%3\" width=\"%4\" height=\"%4\" align=\"middle\">")
                              .arg(QString::fromLatin1(SymbolImageProvider::id), worktreeSymbol(),
                                   color.name(QColor::HexArgb).mid(1), QString::number(pixelSize));
    QString out;
    out.reserve(text.size() + image.size());
    // A single pass over the source characters, so the markup it inserts is not escaped in turn.
    for (const QChar c : text) {
        if (c == QChar(worktreeMark)) out += image;
        else if (c == QLatin1Char('\n')) out += QStringLiteral("<br>");
        else if (c == QLatin1Char('<')) out += QStringLiteral("&lt;");
        else if (c == QLatin1Char('>')) out += QStringLiteral("&gt;");
        else if (c == QLatin1Char('&')) out += QStringLiteral("&amp;");
        else if (c == QLatin1Char('"')) out += QStringLiteral("&quot;");
        else out += c;
    }
    return out;
}

} // namespace torvel
