/*
 * Joins the views' types to the running app. The two live models add no logic of their own: they
 * fill their base class's Host with the app's shared objects and with callbacks that look up the
 * live session store at each call, so the models hold no session list that could grow stale. The
 * two helper types turn core theme colours and the name-fitting result into values QML can use.
 */
#include "Torvel/SettingsUI/Mascots/MascotsViewTypes.h"

#include "Torvel/Creatures/CreatureCastFace.h"
#include "Torvel/Creatures/CreatureSeatFacts.h"
#include "TorvelCore/Creatures/Casting/CreatureCast.h"
#include "TorvelCore/Creatures/Casting/CreatureProjectKeys.h"
#include "Torvel/L10n/L10n.h"
#include "Torvel/SettingsUI/Pages/StoreSessions.h"
#include "Torvel/SettingsUI/Mascots/FolderChooser.h"
#include "Torvel/SettingsUI/Mascots/MascotNameFit.h"
#include "Torvel/Card/TorvelFontBook.h"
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

std::optional<std::string> creaturePaneKey(const SessionSnapshot& snapshot) { return CreatureSeatFacts::paneKey(snapshot); }

} // namespace

// The base constructor asks the cast for its mode at once, so the shared cast must be usable by
// the time QML creates this type.
LiveMascotsPageModel::LiveMascotsPageModel(QObject* parent)
    : MascotsPageModel(
          Host{
              .defaults = SettingsStore::defaults(),
              .cast = &CreatureCast::shared(),
              .face = &CreatureCastFace::shared(),
              .l10n = &L10n::shared(),
              .navigation = &SettingsNavigation::shared(),
              .drawnSessions =
                  [] {
                      // The store is held in a local because the session pointer comes from it and
                      // is used until the return. A null pointer means no sessions are available
                      // and gives an empty list.
                      const StoreSessions store = StoreSessions::live();
                      const auto* sessions = store.sessions();
                      if (!sessions) return std::vector<SessionSeatRequest>();
                      return MascotsPage::drawnSessions(*sessions, store.hiddenSessionIds(),
                                                       MascotsPage::SeatKeys{CreatureProjectKeys::creatureProjectKey, creaturePaneKey});
                  },
          },
          parent) {}

// Sessions, pane names, the time and the custom sources are passed as functions rather than
// values, so each use gets the current state.
LiveCreatureRulesSectionModel::LiveCreatureRulesSectionModel(QObject* parent)
    : CreatureRulesSectionModel(
          Host{
              .cast = &CreatureCast::shared(),
              .face = &CreatureCastFace::shared(),
              .l10n = &L10n::shared(),
              .sessions = [] { return StoreSessions::live().sessions(); },
              .paneNames = [] { return StoreSessions::live().paneNames(); },
              .followSessions = [](QObject* context, std::function<void()> changed) { StoreSessions::followLive(context, changed); },
              .folders = &FolderChooser::production(),
              .now = [] { return WallClock::now(); },
              .customSources = [] { return SessionSnapshot::loadCustomSources(); },
          },
          parent) {}

// The look is passed in on each call and nothing is remembered, so a binding on the window's look
// is enough to refresh these colours.
QColor GalleryInkColours::name(bool dark) const { return qColor(ink(dark).name()); }
QColor GalleryInkColours::nameResting(bool dark) const { return qColor(ink(dark).nameResting()); }
QColor GalleryInkColours::rule(bool dark) const { return qColor(ink(dark).rule()); }
QColor GalleryInkColours::previewGround(bool dark) const { return qColor(ink(dark).previewGround()); }
QColor GalleryInkColours::previewRing(bool dark) const { return qColor(ink(dark).previewRing()); }
// The well colours and the foot light take no `dark` argument: they are the same in both looks.
QColor GalleryInkColours::wellFill() const { return qColor(TorvelTheme::wellFill); }
QColor GalleryInkColours::wellInsetRing() const { return qColor(TorvelTheme::wellInsetRing); }
QColor GalleryInkColours::footLight(double opacity) const { return qColor(TorvelTheme::footLight.withAlpha(opacity)); }

QVariantMap MascotNameFitting::fit(const QString& name, double room, bool semibold) const {
    // One weight serves both the measuring and the returned font. If they differed, a name
    // measured as fitting could come out wider than its room.
    const QFont::Weight weight = semibold ? QFont::DemiBold : QFont::Normal;
    const MascotNameFit::Fit fitted = MascotNameFit::fit(name, room, weight);
    // The size is the one the fit settled on. A two-word name too wide at 11, 10 and 9 comes back
    // at 9 with `wraps` true, as four fifths of 11 is 8.8, rounded up to 9.
    return {{QStringLiteral("font"), TorvelFontBook::font(fitted.size, weight)}, {QStringLiteral("wraps"), fitted.wraps}};
}

} // namespace torvel
