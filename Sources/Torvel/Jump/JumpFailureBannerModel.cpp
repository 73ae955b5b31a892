/*
 * Mirrors one session's entry in the store's failure map and signals when that copy changes.
 * Construction, a new session id, a store notification and a dismissal all go through refresh,
 * which alone writes `failure`, the value that the sentence and the shown flag are read from.
 */
#include "Torvel/Jump/JumpFailureBannerModel.h"

#include "Torvel/L10n/L10n.h"
#include "Torvel/L10n/L10nPanelStrings.h"
#include "TorvelCore/Theme/TorvelTheme.h"

#include <algorithm>

namespace torvel {

JumpFailureBannerModel::JumpFailureBannerModel(std::shared_ptr<JumpStore> store, std::string sessionId, double fontSize,
                                               QObject* parent)
    : QObject(parent), store(std::move(store)), sessionId(std::move(sessionId)), baseSize(fontSize) {
    // The parameter of the same name hides the member and has been moved from, so the member must
    // be reached through `this`.
    if (this->store) this->store->onJumpFailuresChanged(this, [this] { refresh(); });
    refresh();
}

JumpFailureBannerModel::JumpFailureBannerModel(AppState* store, std::string sessionId, double fontSize, QObject* parent)
    : JumpFailureBannerModel(store ? JumpStore::of(*store) : nullptr, std::move(sessionId), fontSize, parent) {}

void JumpFailureBannerModel::setSessionId(std::string id) {
    if (id == sessionId) return;
    sessionId = std::move(id);
    refresh();
}

// A missing store, or one no longer alive, reads as no failure, so an old sentence is cleared. An
// unchanged failure returns before the signal, which lets callers refresh freely.
void JumpFailureBannerModel::refresh() {
    std::optional<JumpFailure> now;
    if (store && store->alive()) {
        const auto found = store->jumpFailures().find(sessionId);
        if (found != store->jumpFailures().end()) now = found->second;
    }
    if (now == failure) return;
    failure = std::move(now);
    Q_EMIT failureChanged();
}

QString JumpFailureBannerModel::sentence() const {
    if (!failure) return {};
    return QString::fromStdString(failure->userMessage(L10nPanelStrings()));
}

// The one signal also announces smallSize, which is derived from the base.
void JumpFailureBannerModel::setFontSize(double size) {
    if (size == baseSize) return;
    baseSize = size;
    Q_EMIT fontSizeChanged();
}

// A base of 13 gives 12; a base of 10.5 gives 10, not 9.5.
double JumpFailureBannerModel::smallSize(double fontSize) { return std::max(fontSize - 1, 10.0); }

QString JumpFailureBannerModel::dismissLabel() const {
    return QString::fromStdString(L10n::shared()["jump_failed_dismiss"]);
}

QColor JumpFailureBannerModel::needsYou() const {
    const ThemeColor color = TorvelTheme::needsYou;
    return QColor::fromRgbF(color.red, color.green, color.blue, color.alpha);
}

// Refreshing here updates the banner without relying on a notification from the store. If one has
// already come, this second pass finds nothing changed and emits nothing.
void JumpFailureBannerModel::dismiss() {
    if (store && store->alive()) store->dismissJumpFailure(sessionId);
    refresh();
}

} // namespace torvel
