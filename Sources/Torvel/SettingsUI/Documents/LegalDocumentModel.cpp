/*
 * Turns a document's text into a list of maps for the view and filters the links it may open.
 * `blocks()` parses the whole text again on each read, and `richText` converts inline runs to
 * markup for body text and table cells.
 */
#include "Torvel/SettingsUI/Documents/LegalDocumentModel.h"

#include "Torvel/Platform/DesktopOpener.h"
#include "TorvelCore/SettingsUI/Documents/LegalDocumentView.h"

#include <QUrl>
#include <QVariantMap>

namespace torvel {

namespace {

QString qt(const std::string& text) { return QString::fromStdString(text); }

QString kindName(LegalDocumentView::Block::Kind kind) {
    switch (kind) {
    case LegalDocumentView::Block::Kind::title: return QStringLiteral("title");
    case LegalDocumentView::Block::Kind::heading: return QStringLiteral("heading");
    case LegalDocumentView::Block::Kind::paragraph: return QStringLiteral("paragraph");
    case LegalDocumentView::Block::Kind::bullet: return QStringLiteral("bullet");
    case LegalDocumentView::Block::Kind::tableRow: return QStringLiteral("tableRow");
    }
    // Reached only by a value outside the enumeration; it is shown as a paragraph.
    return QStringLiteral("paragraph");
}

} // namespace

LegalDocumentModel::LegalDocumentModel(DesktopOpener* opener, QObject* parent) : QObject(parent), opener(opener) {}

void LegalDocumentModel::setDocument(const QString& document) {
    // Setting the same text again emits nothing, which spares the view a new parse.
    if (document == text) return;
    text = document;
    Q_EMIT documentChanged();
}

QVariantList LegalDocumentModel::blocks() const {
    QVariantList found;
    for (const auto& block : LegalDocumentView::blocks(text.toStdString())) {
        // Titles and headings skip `richText`, so their text is neither escaped nor marked up.
        const bool verbatim =
            block.kind == LegalDocumentView::Block::Kind::title || block.kind == LegalDocumentView::Block::Kind::heading;
        QStringList cells;
        for (const auto& cell : block.cells) cells << richText(qt(cell));
        found.append(QVariantMap{{"kind", kindName(block.kind)},
                                 {"text", verbatim ? qt(block.text) : richText(qt(block.text))},
                                 {"cells", cells}});
    }
    return found;
}

QString LegalDocumentModel::richText(const QString& text) {
    QString rich;
    for (const auto& run : LegalDocumentView::inlineRuns(text.toStdString())) {
        // Escaping has to come before the tags are added, or the tags would be escaped too. A
        // strong run `a<b` becomes `<b>a&lt;b</b>`.
        QString part = qt(run.text).toHtmlEscaped();
        if (run.code) part = QStringLiteral("<code>") + part + QStringLiteral("</code>");
        if (run.emphasis) part = QStringLiteral("<i>") + part + QStringLiteral("</i>");
        if (run.strong) part = QStringLiteral("<b>") + part + QStringLiteral("</b>");
        // The link goes outermost, around any other tags, and is escaped because it sits inside a
        // quoted attribute.
        if (!run.link.empty())
            part = QStringLiteral("<a href=\"") + qt(run.link).toHtmlEscaped() + QStringLiteral("\">") + part +
                   QStringLiteral("</a>");
        rich += part;
    }
    return rich;
}

void LegalDocumentModel::openLink(const QString& link) {
    const QUrl url(link, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // A relative link has an empty scheme and is dropped here, as is `file:`.
    if (!url.isValid() || (scheme != QLatin1String("https") && scheme != QLatin1String("http") && scheme != QLatin1String("mailto")))
        return;
    if (opener) opener->openURL(url);
}

} // namespace torvel
