#include "Torvel/Creatures/CreatureCastFace.h"

#include "Torvel/Platform/QtMainExecutor.h"
#include "TorvelCore/Creatures/Casting/CreatureCast.h"
#include "TorvelCore/Installer/ConfigInstaller+CustomAgents.h"
#include "TorvelCore/Settings/SettingsStore.h"

namespace torvel {

CreatureCastFace::CreatureCastFace(QObject* parent) : QObject(parent) {}

CreatureCastFace& CreatureCastFace::shared() {
    static auto* face = new CreatureCastFace;
    return *face;
}

void CreatureCastFace::castChanged() {
    ++seatRevisionValue;
    Q_EMIT seatRevisionChanged();
}

void CreatureCastFace::recentProjectsChanged() {
    ++recentProjectsRevisionValue;
    Q_EMIT recentProjectsRevisionChanged();
}

// The app's registry: over the settings store, its notes of new projects run on the event loop, and
// what it publishes reaches the views through the face.
CreatureCast& CreatureCast::shared() {
    static auto* cast = new CreatureCast(SettingsStore::defaults(), builtInCollections(),
                                         Host{
                                             .executor = &QtMainExecutor::shared(),
                                             .customAgentsGeneration = [] { return ConfigInstaller::customCLIsGeneration(); },
                                             .onCastChanged = [] { CreatureCastFace::shared().castChanged(); },
                                             .onRecentProjectsChanged = [] { CreatureCastFace::shared().recentProjectsChanged(); },
                                         });
    return *cast;
}

} // namespace torvel
