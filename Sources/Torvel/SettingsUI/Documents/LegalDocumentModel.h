#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>

namespace torvel {

class DesktopOpener;

// A bundled document (release notes, notices) as the blocks its view stacks: each block's kind,
// its text as rich text with the inline markup applied (titles and headings as written), and a
// table row's cells. Links open through the desktop, never from the view.
class LegalDocumentModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString document READ document WRITE setDocument NOTIFY documentChanged)
    // [{kind: "title" | "heading" | "paragraph" | "bullet" | "tableRow", text, cells}]
    Q_PROPERTY(QVariantList blocks READ blocks NOTIFY documentChanged)

public:
    explicit LegalDocumentModel(DesktopOpener* opener, QObject* parent = nullptr);

    QString document() const { return text; }
    void setDocument(const QString& document);
    QVariantList blocks() const;

    // Web and mail links only: a document never opens files or programs.
    Q_INVOKABLE void openLink(const QString& link);

    // The text with its inline markup as rich text, everything else escaped.
    static QString richText(const QString& text);

Q_SIGNALS:
    void documentChanged();

private:
    DesktopOpener* opener;
    QString text;
};

} // namespace torvel
