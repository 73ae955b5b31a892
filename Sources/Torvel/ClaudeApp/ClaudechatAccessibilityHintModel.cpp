/*
 * Holds the accessibility trust as last read and asks the system for it through the seams. Trust
 * changes after construction go through setTrusted, which signals only a real difference.
 */
#include "Torvel/ClaudeApp/ClaudechatAccessibilityHintModel.h"

#include "TorvelCore/Jump/JumpFailure.h"
#include "TorvelCore/Settings/SettingsStore.h"

namespace torvel {

// Trust is read through the member, because the parameter of the same name has been moved from by
// then.
ClaudechatAccessibilityHintModel::ClaudechatAccessibilityHintModel(AccessibilityTrustSeams seams,
                                                                   std::shared_ptr<UserDefaults> defaults,
                                                                   QObject* parent)
    : QObject(parent), seams(std::move(seams)), defaults(std::move(defaults)), trust(this->seams.isTrusted()) {}

ClaudechatAccessibilityHintModel& ClaudechatAccessibilityHintModel::shared() {
    static ClaudechatAccessibilityHintModel model(AccessibilityTrustSeams::system(), SettingsStore::defaults());
    return model;
}

void ClaudechatAccessibilityHintModel::setTrusted(bool trusted) {
    if (trusted == trust) return;
    trust = trusted;
    Q_EMIT trustedChanged();
}

void ClaudechatAccessibilityHintModel::refresh() { setTrusted(seams.isTrusted()); }

void ClaudechatAccessibilityHintModel::requestAccess() {
    // Read before the flag is set: otherwise the first request would already count as a repeat and
    // open the settings page along with the prompt.
    const bool promptedBefore = defaults->boolForKey(promptShownKey);
    defaults->set(true, promptShownKey);
    if (seams.prompt()) {
        setTrusted(true);
        return;
    }
    // The first request's prompt is on screen; from the second on, the settings page opens.
    if (!promptedBefore) return;
    if (const std::optional<std::string> page = JumpFailure::accessibilityDenied("Skerrow").settingsDeepLink()) {
        seams.openURL(*page);
    }
}

} // namespace torvel
