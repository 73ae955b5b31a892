#include "Torvel/SettingsUI/Mascots/MascotsViewTypes.h"

#include "Torvel/Creatures/ObservableCreatureCast.h"
#include "Torvel/L10n/L10n.h"
#include "Torvel/SettingsUI/Pages/StoreSessions.h"
#include "Torvel/SettingsUI/SettingsNavigation.h"
#include "TorvelCore/Settings/SettingsStore.h"
#include "TorvelCore/SettingsUI/Mascots/GalleryInk.h"
#include "TorvelCore/SettingsUI/Mascots/MascotsPageRules.h"
#include "TorvelCore/Theme/TorvelTheme.h"

namespace torvel {

namespace {

QColor qColor(const ThemeColor& colour) {
    return QColor::fromRgbF(static_cast<float>(colour.red), static_cast<float>(colour.green), static_cast<float>(colour.blue),
                            static_cast<float>(colour.alpha));
}

GalleryInk ink(bool dark) { return GalleryInk{dark ? GalleryInk::Scheme::dark : GalleryInk::Scheme::light}; }

// Until the creature subsystem keys its seats: a session's folder, and its herdr pane as captured.
std::optional<std::string> creatureProjectKey(const SessionSnapshot& snapshot) {
    if (!snapshot.cwd || !snapshot.cwd->starts_with('/') || SessionSnapshot::isUnhelpfulHookCwd(*snapshot.cwd))
        return std::nullopt;
    return snapshot.cwd;
}

std::optional<std::string> creaturePaneKey(const SessionSnapshot& snapshot) {
    const auto pane = snapshot.capturedEnvironment.find("HERDR_PANE_ID");
    if (pane == snapshot.capturedEnvironment.end() || pane->second.empty()) return std::nullopt;
    return pane->second;
}

} // namespace

LiveMascotsPageModel::LiveMascotsPageModel(QObject* parent)
    : MascotsPageModel(
          Host{
              .defaults = SettingsStore::defaults(),
              .cast = &ObservableCreatureCast::shared(),
              .l10n = &L10n::shared(),
              .navigation = &SettingsNavigation::shared(),
              .drawnSessions =
                  [] {
                      const StoreSessions store = StoreSessions::live();
                      const auto* sessions = store.sessions();
                      if (!sessions) return std::vector<SessionSeatRequest>();
                      return MascotsPage::drawnSessions(*sessions, store.hiddenSessionIds(),
                                                       MascotsPage::SeatKeys{creatureProjectKey, creaturePaneKey});
                  },
          },
          parent) {}

QColor GalleryInkColours::name(bool dark) const { return qColor(ink(dark).name()); }
QColor GalleryInkColours::nameResting(bool dark) const { return qColor(ink(dark).nameResting()); }
QColor GalleryInkColours::rule(bool dark) const { return qColor(ink(dark).rule()); }
QColor GalleryInkColours::previewGround(bool dark) const { return qColor(ink(dark).previewGround()); }
QColor GalleryInkColours::previewRing(bool dark) const { return qColor(ink(dark).previewRing()); }
QColor GalleryInkColours::wellFill() const { return qColor(TorvelTheme::wellFill); }
QColor GalleryInkColours::wellInsetRing() const { return qColor(TorvelTheme::wellInsetRing); }
QColor GalleryInkColours::footLight(double opacity) const { return qColor(TorvelTheme::footLight.withAlpha(opacity)); }

} // namespace torvel
