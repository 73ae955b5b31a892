/*
 * Declares the model behind one card, built for a single entry and not changed to another later.
 * Its properties are constant except for the statistics switch, so a view reads them once and a
 * different entry or newly loaded notes need a new model. The statistics object is shared with the
 * rest of the application, while the offer belongs to the card.
 */
#pragma once

#include "Torvel/Analytics/UsageStatistics.h"
#include "Torvel/Usage/Bridge/UsageBridgeOfferModel.h"
#include "TorvelCore/WhatsNew/WhatsNewEntry.h"

#include <QObject>
#include <QString>
#include <QVariantList>

#include <functional>
#include <optional>
#include <string>

namespace torvel {

// What the What's New card shows of one entry, with its controls' work. Main thread only.
class WhatsNewCardModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QVariantList highlights READ highlights CONSTANT)
    Q_PROPERTY(bool hasReleaseNotes READ hasReleaseNotes CONSTANT)
    Q_PROPERTY(QString releaseNotes READ releaseNotes CONSTANT)
    Q_PROPERTY(bool showsStatisticsRow READ showsStatisticsRow CONSTANT)
    Q_PROPERTY(bool showsCountsNote READ showsCountsNote CONSTANT)
    Q_PROPERTY(bool statisticsEnabled READ statisticsEnabled WRITE setStatisticsEnabled NOTIFY statisticsEnabledChanged)
    Q_PROPERTY(bool showsOffer READ showsOffer CONSTANT)
    Q_PROPERTY(QObject* offer READ offerObject CONSTANT)

public:
    // Takes over the offer and the close callback but only borrows the statistics, which may be
    // null.
    WhatsNewCardModel(WhatsNewEntry entry, std::optional<std::string> releaseNotes, UsageStatistics* statistics,
                      std::unique_ptr<UsageBridgeOfferModel> offer, std::function<void()> close,
                      QObject* parent = nullptr);
    ~WhatsNewCardModel() override;

    // "What's new in Skerrow 0.1": the entry's version as written.
    static QString titleFor(const WhatsNewEntry& entry);

    QString title() const { return titleFor(entry); }
    QVariantList highlights() const;
    bool hasReleaseNotes() const { return notes.has_value(); }
    // Missing notes and empty notes both read as an empty string, so hasReleaseNotes is what tells
    // them apart.
    QString releaseNotes() const { return notes ? QString::fromStdString(*notes) : QString(); }
    // The disclosure is only shown where statistics can be sent at all.
    bool showsStatisticsRow() const;
    // Depends on the statistics row, so the note about counts cannot appear without the switch it
    // belongs to.
    bool showsCountsNote() const { return showsStatisticsRow() && entry.disclosesUsageCounts; }
    bool statisticsEnabled() const;
    void setStatisticsEnabled(bool enabled);
    // Follows the entry's flag alone and does not look at the offer object.
    bool showsOffer() const { return entry.offersUsageBridge; }
    // Lends the view a pointer that is valid only as long as this model, and null if no offer was
    // given.
    QObject* offerObject() const;

    Q_INVOKABLE void done();
    Q_INVOKABLE QString text(const QString& key) const;

Q_SIGNALS:
    void statisticsEnabledChanged();

private:
    WhatsNewEntry entry;
    std::optional<std::string> notes;
    // Not owned and not cleared when its object goes away, so that object has to outlive the
    // model.
    UsageStatistics* statistics = nullptr;
    std::unique_ptr<UsageBridgeOfferModel> offer;
    std::function<void()> close;
};

} // namespace torvel
