/*
 * Picks the language of the intents' wording and looks texts up in L10n. The system's languages
 * are passed on in their order of preference. An object keeps its language, so use one object for
 * a whole answer.
 */
#include "Torvel/AppIntents/IntentStrings.h"

#include "Torvel/L10n/L10n.h"
#include "TorvelCore/Intents/IntentLanguage.h"

#include <QLocale>
#include <QStringList>

#include <vector>

namespace torvel {

IntentStrings IntentStrings::system() {
    std::vector<std::string> preferred;
    for (const QString& language : QLocale::system().uiLanguages()) preferred.push_back(language.toStdString());
    return IntentStrings(IntentLanguage::macLanguage(preferred));
}

IntentStrings IntentStrings::app() { return IntentStrings(L10n::shared().currentEffectiveLanguage()); }

std::string IntentStrings::text(std::string_view key) const { return L10n::text(key, language); }

} // namespace torvel
