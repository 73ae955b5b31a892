/*
 * Supplies the usage page with translated rows and notes, and passes page visibility, setting
 * changes and bridge consent on to the usage store and the consent queue. Rows and texts are
 * computed from the store and the defaults when read, and the changed signal tells the page to
 * read them again. The model keeps earlier answers, such as the last switch values and whether
 * Claude sessions exist, so that repeated notifications do not repeat the work. Queue results come
 * back through callbacks, which update that state before signalling.
 */
#include "Torvel/SettingsUI/Usage/UsageSectionModel.h"

#include "Torvel/L10n/L10n.h"
#include "Torvel/L10n/L10nPanelStrings.h"
#include "Torvel/SettingsUI/SettingsNavigation.h"
#include "Torvel/UsagePicker/UsageAccountRowsValues.h"
#include "TorvelCore/UsagePicker/UsageEnvironmentsSection.h"
#include "TorvelCore/UsagePicker/UsageSection.h"

#include <QVariantMap>

namespace torvel {

namespace {

constexpr std::string_view showUsageStatsKey = "showUsageStats";
constexpr std::string_view refreshIdleKey = "usageRefreshIdle";
constexpr std::string_view showsUsedKey = "usageShowsUsed";

QString qText(const std::string& text) { return QString::fromStdString(text); }

} // namespace

// The parameter has been moved from and hides the member of the same name, hence this->services
// throughout the body. The bridge row is built from the member too, so services must be declared
// before bridgeRow.
UsageSectionModel::UsageSectionModel(Services services, QObject* parent)
    : QObject(parent), services(std::move(services)), bridgeRow(this->services.defaults) {
    if (!this->services.timeContext) this->services.timeContext = [] { return UsageTimeContext::live(L10nPanelStrings()); };
    // Starting values for settingChanged, so that its first call compares with what the defaults
    // held at construction.
    lastMetersOn = metersOn();
    lastRefreshIdle = this->services.defaults->boolForKey(refreshIdleKey);
    QObject::connect(&bridgeRow, &UsageBridgeRowModel::claudeCodeEnabledChanged, this, &UsageSectionModel::changed);
    if (this->services.l10n) QObject::connect(this->services.l10n, &L10n::languageChanged, this, &UsageSectionModel::changed);
    this->services.store.followChanges(this, [this] { Q_EMIT changed(); });
    claudeSessionsFound = this->services.store.hasClaudeSessions();
    // The cards change on every hook event; the page hears only when the answer turns.
    this->services.store.followSessions(this, [this] {
        const bool found = this->services.store.hasClaudeSessions();
        if (found == claudeSessionsFound) return;
        claudeSessionsFound = found;
        Q_EMIT changed();
    });
    if (this->services.navigation) {
        QObject::connect(this->services.navigation, &SettingsNavigation::requestedAnchorChanged, this, [this] {
            // A request made while the page is off screen stays pending in the navigation until
            // pageAppeared answers it.
            if (onScreen) answerTheRequestedAnchor();
        });
    }
}

void UsageSectionModel::answerTheRequestedAnchor() {
    if (!services.navigation || services.navigation->requestedAnchor() != SettingsAnchor::usage) return;
    // After one turn of the event loop, so the form is laid out when the view scrolls.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Checked again because the request can change or be answered during the wait. If two
            // calls are queued for one request, the first scrolls and clears the anchor, and the
            // second finds none and stops.
            if (services.navigation->requestedAnchor() != SettingsAnchor::usage) return;
            Q_EMIT scrollToUsage();
            services.navigation->setRequestedAnchor(std::nullopt);
        },
        Qt::QueuedConnection);
}

void UsageSectionModel::setSettings(UserSettings* settings) {
    if (userSettings == settings) return;
    // Drops the connection to the previous settings, so their changes no longer reach this model.
    // Passing null just detaches.
    if (userSettings) QObject::disconnect(userSettings, nullptr, this, nullptr);
    userSettings = settings;
    if (settings) {
        for (std::string_view key : {showUsageStatsKey, refreshIdleKey, showsUsedKey, UsageBridgeConsent::enabledKey}) {
            settings->watch(QString::fromUtf8(key.data(), static_cast<int>(key.size())));
        }
        QObject::connect(settings, &UserSettings::valueChanged, this, &UsageSectionModel::settingChanged);
    }
    Q_EMIT changed();
}

std::string UsageSectionModel::localized(std::string_view key) const {
    return services.l10n ? (*services.l10n)[key] : std::string(key);
}

QString UsageSectionModel::text(const QString& key, const QString&) const { return qText(localized(key.toStdString())); }

bool UsageSectionModel::bridgeEnabled() const { return services.defaults->boolForKey(UsageBridgeConsent::enabledKey); }

bool UsageSectionModel::metersOn() const { return services.defaults->boolForKey(showUsageStatsKey); }

// Stays empty until the queue has reported a folder without a status line; the bridge switch then
// picks between the two sentences.
QString UsageSectionModel::statusLineNote() const {
    if (!missingStatusLine) return {};
    return qText(localized(bridgeEnabled() ? "usage_bridge_added_statusline" : "usage_bridge_no_statusline"));
}

QString UsageSectionModel::bridgeFailureText() const {
    return failure ? qText(localized(UsageBridgeConsent::sentenceKey(*failure))) : QString();
}

// One Claude meter is enough to blank the note. Without any, the sentence depends on whether
// meters are on, sessions were found and the bridge is enabled.
QString UsageSectionModel::noClaudeAccountsNote() const {
    if (!UsageSection::meters(services.store.accountMeters(), MeterProvider::claude).empty()) return {};
    return qText(localized(UsageSection::noClaudeMeterKey(metersOn(), claudeSessionsFound, bridgeEnabled())));
}

QVariantList UsageSectionModel::accountRows(MeterProvider provider) const {
    const L10nPanelStrings strings;
    const UsageSection::Localized texts = [this](std::string_view key) { return localized(key); };
    const std::vector<AccountMeter> meters = UsageSection::meters(services.store.accountMeters(), provider);
    if (meters.empty()) return {};
    // The time, its context and the used/left choice are read once before the loop, so all
    // accounts in one list are worked out against the same moment.
    const TimePoint now = services.store.now();
    const UsageTimeContext context = services.timeContext();
    const bool showsUsed = services.defaults->boolForKey(showsUsedKey);
    QVariantList accounts;
    for (const AccountMeter& meter : meters) {
        accounts.append(QVariantMap{
            {QStringLiteral("key"), qText(meter.accountKey)},
            {QStringLiteral("label"), qText(UsageSection::accountLabel(meter, strings, texts))},
            {QStringLiteral("tier"), qText(meter.tierLabel.value_or(std::string()))},
            {QStringLiteral("provider"), qText(std::string(rawValue(meter.provider)))},
            {QStringLiteral("rows"), UsageAccountRowsValues::make(meter, now, context, showsUsed, bridgeEnabled())},
        });
    }
    return accounts;
}

QVariantList UsageSectionModel::claudeAccounts() const { return accountRows(MeterProvider::claude); }

QVariantList UsageSectionModel::codexAccounts() const { return accountRows(MeterProvider::codex); }

QVariantList UsageSectionModel::environmentLines() const {
    const UsageSection::Localized texts = [this](std::string_view key) { return localized(key); };
    QVariantList rows;
    for (const EnvironmentAccounts::Line& line : services.store.environmentLines()) {
        rows.append(QVariantMap{
            {QStringLiteral("dir"), qText(line.dir)},
            {QStringLiteral("name"), qText(line.name)},
            {QStringLiteral("value"), qText(UsageEnvironmentsSection::value(line, texts))},
        });
    }
    return rows;
}

// Acts on what the defaults now hold, compared with the last value seen, so a repeated
// notification does no store work. If meters go from on to off, the selection is initialized,
// running asks are abandoned and account names forgotten; a second "off" only emits changed.
void UsageSectionModel::settingChanged(const QString& key) {
    const std::string name = key.toStdString();
    if (name == showUsageStatsKey) {
        const bool on = metersOn();
        if (on != lastMetersOn) {
            lastMetersOn = on;
            if (services.store.present()) {
                services.store.initializeUsageSelection();
                if (on) {
                    services.store.refreshClaudeUsageIfStale();
                } else {
                    services.store.abandonUsageAsks();
                }
            }
            // Outside the presence check, so names are forgotten on switching off even when no
            // store is present.
            if (!on) services.store.forgetAccountNames();
        }
    } else if (name == refreshIdleKey) {
        const bool on = services.defaults->boolForKey(refreshIdleKey);
        if (on != lastRefreshIdle) {
            lastRefreshIdle = on;
            // Only switching off needs action here; switching on starts no refresh.
            if (!on && services.store.present()) services.store.abandonUsageAsks();
        }
    }
    Q_EMIT changed();
}

// One consent runs at a time: a call made while another is pending is dropped, as is one without a
// queue. The flag is set before the queue is asked and cleared in the callback, so that callback
// has to arrive before the switch can be used again.
void UsageSectionModel::setBridgeConsent(bool on) {
    if (consentRunning || !services.queue) return;
    consentRunning = true;
    Q_EMIT changed();
    services.queue->consent(on, this, [this](UsageBridgeConsentQueue::Outcome outcome) {
        consentRunning = false;
        // Replaces the earlier result, so an outcome without a failure also removes the old
        // failure text.
        failure = outcome.failure;
        refreshMissingStatusLineDirs();
        restartWatcherIfStore();
        Q_EMIT changed();
    });
}

// Runs each time the section comes up. The selection is initialized before the refresh, the Claude
// Code switch is reread, and new folders are chained only while the bridge is enabled. The status
// line check comes last and runs whether or not the bridge is on.
void UsageSectionModel::sectionAppeared() {
    if (services.store.present()) {
        services.store.initializeUsageSelection();
        services.store.refreshClaudeUsageIfStale();
    }
    bridgeRow.reread();
    if (bridgeEnabled() && services.queue) {
        // Install failures of new folders are not shown: the footnote tells what they now hold.
        services.queue->chainNewStatusLineDirs(this, [this](std::vector<StatusLineInstallFailure>) { restartWatcherIfStore(); });
    }
    refreshMissingStatusLineDirs();
}

void UsageSectionModel::refreshMissingStatusLineDirs() {
    if (!services.queue) return;
    services.queue->dirsWithoutStatusLine(this, [this](std::vector<std::string> dirs) {
        const bool missing = !dirs.empty();
        // Only the turn between none and some counts: going from one folder to three signals
        // nothing, going from one to zero does.
        if (missing == missingStatusLine) return;
        missingStatusLine = missing;
        Q_EMIT changed();
    });
}

void UsageSectionModel::restartWatcherIfStore() {
    if (services.store.present()) services.store.restartProjectsWatcher();
}

void UsageSectionModel::pageAppeared() {
    onScreen = true;
    // Answered before the store checks, so a requested scroll works without a store and also when
    // the page is already marked visible.
    answerTheRequestedAnchor();
    if (!services.store.present() || services.store.usagePageVisible()) return;
    // Marked visible first, so the timer update and the refresh both run with the page counted as
    // showing. A page already marked visible has returned above and triggers neither again.
    services.store.setUsagePageVisible(true);
    services.store.updateLimitsTimer();
    services.store.refreshLimitsIfDue(false);
}

// Mirrors pageAppeared: later anchor requests wait, and the timer is updated once the page is
// marked hidden. Nothing is done to the store if the page was not marked visible.
void UsageSectionModel::pageDisappeared() {
    onScreen = false;
    if (!services.store.present() || !services.store.usagePageVisible()) return;
    services.store.setUsagePageVisible(false);
    services.store.updateLimitsTimer();
}

} // namespace torvel
