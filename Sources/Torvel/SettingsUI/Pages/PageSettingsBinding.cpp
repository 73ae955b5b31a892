#include "Torvel/SettingsUI/Pages/PageSettingsBinding.h"

#include "Torvel/L10n/L10n.h"

namespace torvel {

PageSettingsBinding::PageSettingsBinding(QObject* model, QStringList keys, std::function<void()> changed)
    : model(model), keys(std::move(keys)), changed(std::move(changed)) {}

void PageSettingsBinding::setSettings(UserSettings* settings) {
    if (store == settings) return;
    QObject::disconnect(following);
    store = settings;
    if (settings) {
        for (const QString& key : keys) settings->watch(key);
        following = QObject::connect(settings, &UserSettings::valueChanged, model, [this](const QString& key) {
            if (keys.contains(key)) changed();
        });
    }
    changed();
}

void PageSettingsBinding::setL10n(L10n* localiser) {
    QObject::disconnect(language);
    l10n = localiser;
    if (localiser) language = QObject::connect(localiser, &L10n::languageChanged, model, [this] { changed(); });
}

std::string PageSettingsBinding::text(std::string_view key) const { return l10n ? (*l10n)[key] : std::string(key); }

} // namespace torvel
