/*
 * Puts a few optional services behind properties that a view can bind to. With a service missing,
 * its getters give a neutral value and its setters write nothing. Language and statistics are read
 * live, and their services' change signals are passed on. The login state comes from a plain
 * function that cannot signal, so it is cached in launches and read again only after a write.
 */
#include "Torvel/SettingsUI/Pages/GeneralPageModel.h"

#include "Torvel/Analytics/UsageStatistics.h"
#include "Torvel/L10n/L10n.h"

#include <QVariantMap>

#include <array>

namespace torvel {

namespace {

struct LanguageChoice {
    const char* value;
    const char* label;  // none: the "System" text of the current language
};

// The picker's order. languageOptions() and languageIndex() both walk this table, which keeps
// positions and entries in step: "de" is at index 4.
constexpr std::array<LanguageChoice, 10> languageChoices{{
    {"system", nullptr},
    {"en", "English"},
    {"zh", "简体中文"},
    {"zh-Hant", "繁體中文"},
    {"de", "Deutsch"},
    {"ja", "日本語"},
    {"ko", "한국어"},
    {"tr", "Türkçe"},
    {"es", "Español"},
    {"fr", "Français"},
}};

} // namespace

GeneralPageModel::GeneralPageModel(Services services, QObject* parent) : QObject(parent), services(std::move(services)) {
    // An empty std::function throws when called, so it is tested first and counts as off.
    launches = this->services.launchesAtLogin && this->services.launchesAtLogin();
    if (this->services.l10n) connect(this->services.l10n, &L10n::languageChanged, this, &GeneralPageModel::languageChanged);
    // Another window (What's New) may switch the statistics too.
    if (this->services.usageStatistics) {
        connect(this->services.usageStatistics, &UsageStatistics::isEnabledChanged, this,
                &GeneralPageModel::sharesUsageStatisticsChanged);
    }
}

bool GeneralPageModel::showsPrivacySection() const {
    return services.usageStatistics && services.usageStatistics->buildAllowsSending();
}

bool GeneralPageModel::sharesUsageStatistics() const {
    return services.usageStatistics && services.usageStatistics->isEnabled();
}

void GeneralPageModel::setSharesUsageStatistics(bool enabled) {
    // Writing the current value back, as a bound switch may do, stops here and does not reach the
    // service.
    if (services.usageStatistics && enabled != sharesUsageStatistics()) services.usageStatistics->setEnabled(enabled);
}

QVariantList GeneralPageModel::languageOptions() const {
    QVariantList options;
    for (const LanguageChoice& choice : languageChoices)
        options.append(QVariantMap{{QStringLiteral("value"), QString::fromUtf8(choice.value)},
                                   {QStringLiteral("label"), choice.label ? QString::fromUtf8(choice.label)
                                                                          : text(QStringLiteral("system_language"))}});
    return options;
}

QString GeneralPageModel::language() const {
    return QString::fromStdString(services.l10n ? services.l10n->language() : std::string(L10n::systemChoice));
}

int GeneralPageModel::languageIndex() const {
    const std::string current = language().toStdString();
    for (std::size_t index = 0; index < languageChoices.size(); ++index)
        if (current == languageChoices[index].value) return static_cast<int>(index);
    // The language in use is not in the table, so no option is shown as chosen.
    return -1;
}

void GeneralPageModel::setLanguage(const QString& language) {
    // Only a repeat of the current language is dropped. The value is not held against the table,
    // so one from outside it is passed on to L10n too.
    if (!services.l10n || language == this->language()) return;
    services.l10n->setLanguage(language.toStdString());
}

void GeneralPageModel::setLaunchAtLogin(bool enabled) {
    if (services.setLaunchesAtLogin) services.setLaunchesAtLogin(enabled);
    // The write returns no result, so reading the state back is the only way to learn what came of
    // it.
    launches = services.launchesAtLogin ? services.launchesAtLogin() : false;
    // Announced even when unchanged, so a switch the write could not follow flips back.
    Q_EMIT launchAtLoginChanged();
}

QString GeneralPageModel::text(const QString& key, const QString&) const {
    const std::string name = key.toStdString();
    // Without L10n the key itself serves as the text.
    return QString::fromStdString(services.l10n ? (*services.l10n)[name] : name);
}

} // namespace torvel
