#pragma once

#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <memory>

namespace torvel {

class SubagentProgress;

// What a card's subagent progress views draw: the summary that labels them, the word lines, the
// grid under the creature and the in-card strip, each tile with its help text. The card hands in
// its ledger, its background task count and whether it stands on the needs-you plate.
class SubagentProgressModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString summary READ summary NOTIFY changed)
    Q_PROPERTY(QStringList wordLines READ wordLines NOTIFY changed)
    Q_PROPERTY(QVariantList gridRows READ gridRows NOTIFY changed)
    Q_PROPERTY(QVariantList strip READ strip NOTIFY changed)
    Q_PROPERTY(bool showsCog READ showsCog NOTIFY changed)
    Q_PROPERTY(QString cogHelp READ cogHelp NOTIFY changed)

public:
    explicit SubagentProgressModel(QObject* parent = nullptr);
    ~SubagentProgressModel() override;

    void setProgress(const SubagentProgress& progress, std::int64_t backgroundCount, bool plate);

    QString summary() const { return summaryText; }
    QStringList wordLines() const { return lines; }
    // Rows of cells {kind: "child" | "cog", outcome, help}.
    QVariantList gridRows() const { return grid; }
    // Glyphs {kind: "child" | "overflow", outcome ("" for running and completed together), count, help}.
    QVariantList strip() const { return glyphs; }
    bool showsCog() const { return cog; }
    QString cogHelp() const { return cogText; }

Q_SIGNALS:
    void changed();

private:
    QString summaryText;
    QStringList lines;
    QVariantList grid;
    QVariantList glyphs;
    bool cog = false;
    QString cogText;
};

} // namespace torvel
