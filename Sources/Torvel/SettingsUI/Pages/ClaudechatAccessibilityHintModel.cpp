/*
 * Caches the answer of a callable and compares it with a fresh one on each refresh().
 */
#include "Torvel/SettingsUI/Pages/ClaudechatAccessibilityHintModel.h"

namespace torvel {

// The member is called through this-> because the plain name is the parameter, already moved from.
// isTrusted must stay declared before trust.
ClaudechatAccessibilityHintModel::ClaudechatAccessibilityHintModel(std::function<bool()> isTrusted, QObject* parent)
    : QObject(parent), isTrusted(std::move(isTrusted)), trust(this->isTrusted()) {}

ClaudechatAccessibilityHintModel& ClaudechatAccessibilityHintModel::shared() {
    static ClaudechatAccessibilityHintModel model([] { return true; });
    return model;
}

void ClaudechatAccessibilityHintModel::refresh() {
    const bool now = isTrusted();
    if (now == trust) return;
    trust = now;
    Q_EMIT trustedChanged();
}

} // namespace torvel
