/*
 * Supplies the card's texts and switches from one entry and passes the user's actions on. Texts
 * are looked up by key in the current language at each call. The statistics switch keeps no copy:
 * it reads and writes the statistics object, whose own signal is relayed to the view.
 */
#include "Torvel/WhatsNew/WhatsNewCardModel.h"

#include "Torvel/L10n/L10n.h"

#include <QVariantMap>

namespace torvel {

namespace {

QString localized(std::string_view key) { return QString::fromStdString(L10n::shared()[key]); }

} // namespace

WhatsNewCardModel::WhatsNewCardModel(WhatsNewEntry entry, std::optional<std::string> releaseNotes,
                                     UsageStatistics* statistics, std::unique_ptr<UsageBridgeOfferModel> offer,
                                     std::function<void()> close, QObject* parent)
    : QObject(parent), entry(std::move(entry)), notes(std::move(releaseNotes)), statistics(std::move(statistics)),
      offer(std::move(offer)), close(std::move(close)) {
    // The member is named through this because the parameter has the same name. Without statistics
    // there is nothing to relay.
    if (this->statistics) {
        connect(this->statistics, &UsageStatistics::isEnabledChanged, this, &WhatsNewCardModel::statisticsEnabledChanged);
    }
}

WhatsNewCardModel::~WhatsNewCardModel() = default;

QString WhatsNewCardModel::titleFor(const WhatsNewEntry& entry) {
    return QString::fromStdString(L10n::format(L10n::shared()["whats_new_title"], {entry.version}));
}

QVariantList WhatsNewCardModel::highlights() const {
    QVariantList rows;
    for (const WhatsNewHighlight& highlight : entry.highlights) {
        rows.push_back(QVariantMap{{"symbol", QString::fromStdString(highlight.symbol)},
                                   {"title", localized(highlight.titleKey)},
                                   {"sentence", localized(highlight.sentenceKey)}});
    }
    return rows;
}

bool WhatsNewCardModel::showsStatisticsRow() const {
    // All three conditions are needed, so a null statistics object hides the row even if the entry
    // asks for it.
    return entry.showsUsageStatisticsSwitch && statistics && statistics->buildAllowsSending();
}

bool WhatsNewCardModel::statisticsEnabled() const { return statistics && statistics->isEnabled(); }

void WhatsNewCardModel::setStatisticsEnabled(bool enabled) {
    // Writing an unchanged value is skipped. No signal is sent from here, as the view is told
    // through the connection made in the constructor.
    if (statistics && enabled != statisticsEnabled()) statistics->setEnabled(enabled);
}

QObject* WhatsNewCardModel::offerObject() const { return offer.get(); }

void WhatsNewCardModel::done() {
    // The callback may be empty, and calling an empty std::function would throw.
    if (close) close();
}

QString WhatsNewCardModel::text(const QString& key) const { return localized(key.toStdString()); }

} // namespace torvel
