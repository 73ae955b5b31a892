#pragma once

#include "Torvel/Creatures/MascotPicture.h"
#include "Torvel/Creatures/MascotTimeline.h"

#include <QImage>
#include <QQuickItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <optional>

namespace torvel {

// One creature of a mascot view: the species or the Rivad rabbit in the scene its status calls for,
// on its timeline's instants while animations run and once while they do not. An instant whose
// picture is the one on screen draws nothing; a new one shows a texture that every seat with that
// picture shares, so a tick costs only what changed. The item reaches `overflowAbove` over and
// `overflowRight` beside its square, which its parent places.
class MascotCanvas : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    // "species" or "zovuv".
    Q_PROPERTY(QString kind READ kind WRITE setKind NOTIFY pictureChanged)
    Q_PROPERTY(QString speciesID READ speciesID WRITE setSpeciesID NOTIFY pictureChanged)
    // "classic" or "starlight".
    Q_PROPERTY(QString skin READ skin WRITE setSkin NOTIFY pictureChanged)
    // A `MascotAgentStatus` raw value.
    Q_PROPERTY(QString status READ status WRITE setStatus NOTIFY pictureChanged)
    Q_PROPERTY(bool atEase READ atEase WRITE setAtEase NOTIFY pictureChanged)
    // The text whose hash seeds the at-ease motion; empty for the seed 0.
    Q_PROPERTY(QString atEaseSeedText READ atEaseSeedText WRITE setAtEaseSeedText NOTIFY pictureChanged)
    // Seconds into a joy hop, or negative for none.
    Q_PROPERTY(double joyHop READ joyHop WRITE setJoyHop NOTIFY pictureChanged)
    Q_PROPERTY(double size READ size WRITE setSize NOTIFY pictureChanged)
    Q_PROPERTY(double speed READ speed WRITE setSpeed NOTIFY pictureChanged)
    Q_PROPERTY(bool animationsActive READ animationsActive WRITE setAnimationsActive NOTIFY pictureChanged)
    Q_PROPERTY(int epoch READ epoch WRITE setEpoch NOTIFY pictureChanged)
    Q_PROPERTY(double overflowAbove READ overflowAbove NOTIFY pictureChanged)
    Q_PROPERTY(double overflowRight READ overflowRight NOTIFY pictureChanged)
    // Whether its timeline runs, the time of the picture it shows and how many pictures it showed.
    Q_PROPERTY(bool running READ running NOTIFY runningChanged)
    Q_PROPERTY(double time READ time NOTIFY painted)
    Q_PROPERTY(int frameCount READ frameCount NOTIFY painted)

public:
    explicit MascotCanvas(QQuickItem* parent = nullptr);

    QString kind() const { return kindValue; }
    void setKind(const QString& kind);
    QString speciesID() const { return speciesIDValue; }
    void setSpeciesID(const QString& id);
    QString skin() const { return skinValue; }
    void setSkin(const QString& skin);
    QString status() const;
    void setStatus(const QString& status);
    bool atEase() const { return picture.atEase; }
    void setAtEase(bool atEase);
    QString atEaseSeedText() const { return seedText; }
    void setAtEaseSeedText(const QString& text);
    double joyHop() const { return picture.joyHop.value_or(-1); }
    void setJoyHop(double seconds);
    double size() const { return sizeValue; }
    void setSize(double size);
    double speed() const { return timeline.inputs().speed; }
    void setSpeed(double speed);
    bool animationsActive() const { return timeline.inputs().animationsActive; }
    void setAnimationsActive(bool active);
    int epoch() const { return timeline.inputs().epoch; }
    void setEpoch(int epoch);
    double overflowAbove() const { return picture.overflowAbove(sizeValue); }
    double overflowRight() const { return picture.overflowRight(sizeValue); }
    bool running() const { return timeline.running(); }
    double time() const { return lastTime; }
    int frameCount() const { return frames; }
    // Seconds since 2001-01-01 UTC when the ask began, while one stands.
    std::optional<double> askStart() const { return askStartValue; }

Q_SIGNALS:
    void pictureChanged();
    void runningChanged();
    void painted();

protected:
    void componentComplete() override;
    QSGNode* updatePaintNode(QSGNode* node, UpdatePaintNodeData* data) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    void resolve();
    void changed();
    // Works out the picture of the current time and asks for a frame only when it differs.
    void refresh();
    double pixelRatio() const;

    MascotPicture picture;
    MascotTimeline timeline;
    QString kindValue = QStringLiteral("species");
    QString speciesIDValue;
    QString skinValue = QStringLiteral("classic");
    QString seedText;
    double sizeValue = 32;
    std::optional<double> askStartValue;
    double lastTime = 0;
    int frames = 0;
    bool wasRunning = false;

    // What the screen shows, read by the scene graph while it syncs.
    struct Shown {
        double ratio = 0;
        double size = 0;
        CreaturePixelPicture figure;
        std::uint8_t haloAlpha = 0;
        QImage halo;
        QRect haloPixels;
        std::optional<std::array<MascotSleepGlyph, 3>> glyphs;
        std::array<QImage, 3> glyphImages;
        QRect glyphClip;

        bool sameAs(const Shown& other) const {
            return ratio == other.ratio && size == other.size && figure == other.figure && haloAlpha == other.haloAlpha &&
                   haloPixels == other.haloPixels && glyphs == other.glyphs && glyphClip == other.glyphClip;
        }
    };
    Shown shown;
};

} // namespace torvel
