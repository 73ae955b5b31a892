#pragma once

#include "Torvel/SettingsUI/Mascots/CreatureRulesSectionModel.h"
#include "Torvel/SettingsUI/Mascots/MascotModeSegments.h"
#include "Torvel/SettingsUI/Mascots/MascotsPageModel.h"

#include <QColor>
#include <QObject>
#include <QVariantMap>
#include <QtQml/qqml.h>

namespace torvel {

// The page's model as the views see it through the live model below.
struct MascotsPageModelForeign {
    Q_GADGET
    QML_FOREIGN(torvel::MascotsPageModel)
    QML_ANONYMOUS
};

struct MascotModeSegmentsForeign {
    Q_GADGET
    QML_FOREIGN(torvel::MascotModeSegments)
    QML_NAMED_ELEMENT(MascotModeSegments)
};

// The Mascots page over the app's creature cast, localiser, deep links and store.
class LiveMascotsPageModel : public torvel::MascotsPageModel {
    Q_OBJECT
    QML_NAMED_ELEMENT(MascotsPageModel)

public:
    explicit LiveMascotsPageModel(QObject* parent = nullptr);
};

// The section's own type, so the section takes any model, the tests' ones too.
struct CreatureRulesSectionModelForeign {
    Q_GADGET
    QML_FOREIGN(torvel::CreatureRulesSectionModel)
    QML_NAMED_ELEMENT(CreatureRulesSectionBase)
    QML_UNCREATABLE("the page makes its section's model")
};

// The rules section over the app's creature registry, localiser, store and folder dialog.
class LiveCreatureRulesSectionModel : public torvel::CreatureRulesSectionModel {
    Q_OBJECT
    QML_NAMED_ELEMENT(CreatureRulesSectionModel)

public:
    explicit LiveCreatureRulesSectionModel(QObject* parent = nullptr);
};

// The mascot previews' colours for the light or the dark look of the window.
class GalleryInkColours : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(GalleryInk)
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE QColor name(bool dark) const;
    Q_INVOKABLE QColor nameResting(bool dark) const;
    Q_INVOKABLE QColor rule(bool dark) const;
    Q_INVOKABLE QColor previewGround(bool dark) const;
    Q_INVOKABLE QColor previewRing(bool dark) const;
    // The well under a preview, its ring and the light at its foot.
    Q_INVOKABLE QColor wellFill() const;
    Q_INVOKABLE QColor wellInsetRing() const;
    Q_INVOKABLE QColor footLight(double opacity) const;
};

// How a tile's mascot name stands in the room under its seat.
class MascotNameFitting : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(MascotNames)
    QML_SINGLETON

public:
    using QObject::QObject;

    // ({font, wraps}) for the name in `room` points, semibold when `semibold`.
    Q_INVOKABLE QVariantMap fit(const QString& name, double room, bool semibold) const;
};

} // namespace torvel
