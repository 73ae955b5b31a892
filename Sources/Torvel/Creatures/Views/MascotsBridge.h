#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <memory>

class QJSEngine;
class QQmlEngine;

namespace torvel {

class UserSettings;

// What every mascot view reads: the occupant of its seat from the creature registry, the animation
// gate's verdict and epoch, the user's mascot speed and the rules of the view. One shared instance.
class MascotsBridge : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Mascots)
    QML_SINGLETON
    Q_PROPERTY(int seatRevision READ seatRevision NOTIFY seatRevisionChanged)
    // Moves with every change of the gate; bindings that ask the gate pass it along.
    Q_PROPERTY(int gateRevision READ gateRevision NOTIFY gateRevisionChanged)
    Q_PROPERTY(int epoch READ epoch NOTIFY gateRevisionChanged)
    // The stored "mascotSpeed" over 100.
    Q_PROPERTY(double speed READ speed NOTIFY speedChanged)
    // The desktop's reduced motion, which the celebration and the settle follow.
    Q_PROPERTY(bool reduceMotion READ reduceMotion NOTIFY reduceMotionChanged)

public:
    explicit MascotsBridge(QObject* parent = nullptr);
    ~MascotsBridge() override;

    static MascotsBridge& shared();
    static MascotsBridge* create(QQmlEngine*, QJSEngine*);

    int seatRevision() const;
    int gateRevision() const { return gateRevisionValue; }
    int epoch() const;
    double speed() const;
    bool reduceMotion() const;

    // {kind: "species" or "zovuv", speciesID, skin: "classic" or "starlight"}: the classic Rivad when
    // forced, else the override species, else what the registry casts for the seat. Empty keys are
    // none. `revision` is the seat revision the caller follows.
    Q_INVOKABLE QVariantMap occupant(const QString& source, const QString& sessionKey, const QString& projectKey,
                                     const QString& paneKey, const QString& speciesOverride, bool forceOriginal,
                                     const QString& zovuvSkinOverride, int revision) const;
    // An idle creature sits at ease on a Cowork card or just after its work, and sleeps otherwise.
    Q_INVOKABLE bool atEase(const QString& status, const QString& source, bool justDone) const;
    // The inherited verdict and the gate's: the panel shows (or the view animates while it is hidden),
    // the machine is awake and motion is not reduced.
    Q_INVOKABLE bool animationsActive(bool ambient, bool animatesWhilePanelHidden, int gateRevision) const;
    // How the creature settles when `justDone` changes: 0 for at once, else milliseconds.
    Q_INVOKABLE int settleMilliseconds(const QString& status, bool justDone) const;

Q_SIGNALS:
    void seatRevisionChanged();
    void gateRevisionChanged();
    void speedChanged();
    void reduceMotionChanged();

private:
    std::unique_ptr<UserSettings> settings;
    int gateRevisionValue = 0;
};

} // namespace torvel
