/*
 * Gives QML one object to ask which creature sits in a seat, whether it may move, how fast, and
 * how it settles. Answers come from the call's arguments and, fetched on each call, from the
 * shared cast, the animation gate, the motion preference and the settings; beyond its settings
 * object it keeps only a counter of gate changes. The constructor turns the sources' change
 * signals into this object's own. A binding that passes a revision into a call is evaluated again
 * when that revision moves, which is why the methods can ignore its value.
 */
#include "Torvel/Creatures/Views/MascotsBridge.h"

#include "Torvel/Creatures/CreatureCastFace.h"
#include "Torvel/Creatures/MascotAnimationGate.h"
#include "Torvel/Platform/MotionPreference.h"
#include "Torvel/SettingsUI/UserSettings.h"
#include "TorvelCore/Creatures/Casting/CreatureCast.h"
#include "TorvelCore/Creatures/MascotAgentStatus.h"
#include "TorvelCore/Settings/SettingsStore.h"

#include <QJSEngine>

#include <optional>

namespace torvel {

namespace {

const QString speedKey = QStringLiteral("mascotSpeed");

std::optional<std::string> key(const QString& text) {
    if (text.isEmpty()) return std::nullopt;
    return text.toStdString();
}

QVariantMap zovuv(ZovuvVariant look) {
    return {{QStringLiteral("kind"), QStringLiteral("zovuv")},
            {QStringLiteral("speciesID"), QString()},
            {QStringLiteral("skin"), QString::fromStdString(ZovuvVariants::rawValue(look))}};
}

} // namespace

MascotsBridge::MascotsBridge(QObject* parent)
    : QObject(parent), settings(std::make_unique<UserSettings>(SettingsStore::defaults())) {
    CreatureCastFace& face = CreatureCastFace::shared();
    connect(&face, &CreatureCastFace::seatRevisionChanged, this, &MascotsBridge::seatRevisionChanged);
    MascotAnimationGate& gate = MascotAnimationGate::shared();
    // The counter moves before the signal goes out, so a binding that reads it in response sees a
    // new value. Epoch changes run through here too, because the epoch property announces itself
    // with gateRevisionChanged.
    for (auto signal : {&MascotAnimationGate::isPanelVisibleChanged, &MascotAnimationGate::isAwakeChanged,
                        &MascotAnimationGate::reduceMotionChanged, &MascotAnimationGate::epochChanged}) {
        connect(&gate, signal, this, [this] {
            ++gateRevisionValue;
            Q_EMIT gateRevisionChanged();
        });
    }
    settings->watch(speedKey);
    connect(settings.get(), &UserSettings::valueChanged, this, [this](const QString& changed) {
        if (changed == speedKey) Q_EMIT speedChanged();
    });
    connect(&MotionPreference::shared(), &MotionPreference::reduceMotionChanged, this, &MascotsBridge::reduceMotionChanged);
}

MascotsBridge::~MascotsBridge() = default;

MascotsBridge& MascotsBridge::shared() {
    static auto* bridge = new MascotsBridge;
    return *bridge;
}

MascotsBridge* MascotsBridge::create(QQmlEngine*, QJSEngine*) {
    MascotsBridge* bridge = &shared();
    // Without this the QML engine may take ownership of the object its singleton factory returns
    // and delete it, while shared() still hands it out.
    QJSEngine::setObjectOwnership(bridge, QJSEngine::CppOwnership);
    return bridge;
}

int MascotsBridge::seatRevision() const { return CreatureCastFace::shared().seatRevision(); }
int MascotsBridge::epoch() const { return MascotAnimationGate::shared().epoch(); }
// A stored 150 gives 1.5; dividing by a double keeps the fraction.
double MascotsBridge::speed() const { return static_cast<double>(settings->integerValue(speedKey)) / 100.0; }
bool MascotsBridge::reduceMotion() const { return MotionPreference::shared().reduceMotion(); }

QVariantMap MascotsBridge::occupant(const QString& source, const QString& sessionKey, const QString& projectKey,
                                    const QString& paneKey, const QString& speciesOverride, bool forceOriginal,
                                    const QString& zovuvSkinOverride, int) const {
    // The skin override replaces the look of a forced and of a cast zovuv alike; a raw value that
    // names no variant leaves the look passed in. A species ignores it.
    const auto skinned = [&](ZovuvVariant cast) {
        return zovuv(ZovuvVariants::fromRaw(zovuvSkinOverride.toStdString()).value_or(cast));
    };
    if (forceOriginal) return skinned(ZovuvVariant::classic);
    if (!speciesOverride.isEmpty()) {
        // An override the registry doesn't know falls through to the normal casting instead of
        // leaving the seat empty.
        if (const SpeciesSpec* species = CreatureCast::registrySpecies(speciesOverride.toStdString())) {
            return {{QStringLiteral("kind"), QStringLiteral("species")},
                    {QStringLiteral("speciesID"), QString::fromStdString(species->id)},
                    {QStringLiteral("skin"), QString()}};
        }
    }
    // The argument order differs from this method's own: source comes last here and first there.
    const CreatureCasting casting =
        CreatureCast::shared().casting(key(sessionKey), key(projectKey), key(paneKey), key(source));
    if (const ZovuvVariant* look = casting.zovuvVariant()) return skinned(*look);
    return {{QStringLiteral("kind"), QStringLiteral("species")},
            {QStringLiteral("speciesID"), QString::fromStdString(casting.speciesSpec()->id)},
            {QStringLiteral("skin"), QString()}};
}

bool MascotsBridge::atEase(const QString& status, const QString& source, bool justDone) const {
    return status == QLatin1String("idle") && (source == QLatin1String("cowork") || justDone);
}

bool MascotsBridge::animationsActive(bool ambient, bool animatesWhilePanelHidden, int) const {
    return ambient && MascotAnimationGate::shared().allowsAnimation(animatesWhilePanelHidden);
}

int MascotsBridge::settleMilliseconds(const QString& status, bool justDone) const {
    if (status != QLatin1String("idle") || justDone) return 0;
    // The gentle fade under reduced motion; a glide back to sleep otherwise.
    return MascotAnimationGate::shared().reduceMotion() ? 200 : 400;
}

} // namespace torvel
