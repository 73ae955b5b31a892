#pragma once

#include "Torvel/Panel/Screens/PanelScreen.h"
#include "Torvel/SettingsUI/Pages/PageSettingsBinding.h"
#include "TorvelCore/SettingsUI/PillDensityPreview.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace torvel {

class NotchPanelModel;

// The Island and panel page: the island's width and hover timing, its screen and dragging, the
// panel's height and the hover feedback, and the live density preview. Switches without rules of
// their own bind their keys in the view.
class IslandPanelPageModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(torvel::UserSettings* settings READ settings WRITE setSettings NOTIFY changed)
    Q_PROPERTY(int widthScale READ widthScale NOTIFY changed)
    Q_PROPERTY(QString widthScaleLabel READ widthScaleLabel NOTIFY changed)
    Q_PROPERTY(double openDelay READ openDelay NOTIFY changed)
    Q_PROPERTY(QString openDelayLabel READ openDelayLabel NOTIFY changed)
    Q_PROPERTY(double collapseDelay READ collapseDelay NOTIFY changed)
    Q_PROPERTY(QString collapseDelayLabel READ collapseDelayLabel NOTIFY changed)
    Q_PROPERTY(bool collapseDelayEnabled READ collapseDelayEnabled NOTIFY changed)
    Q_PROPERTY(QVariantList displayChoices READ displayChoices NOTIFY changed)
    Q_PROPERTY(QString displayChoice READ displayChoice NOTIFY changed)
    Q_PROPERTY(int displayIndex READ displayIndex NOTIFY changed)
    Q_PROPERTY(QVariantList maxVisibleChoices READ maxVisibleChoices NOTIFY changed)
    Q_PROPERTY(QVariantList hapticChoices READ hapticChoices NOTIFY changed)
    Q_PROPERTY(int hapticLevel READ hapticLevel NOTIFY changed)
    Q_PROPERTY(bool hapticAvailable READ hapticAvailable CONSTANT)
    Q_PROPERTY(bool detailedDensity READ detailedDensity NOTIFY changed)
    // The density preview's live island: the sample store and the real island's model over it,
    // both made the first time the preview asks.
    Q_PROPERTY(QObject* previewStore READ previewStore CONSTANT)
    Q_PROPERTY(QObject* previewIsland READ previewIsland CONSTANT)
    // {hasNotch, notchW, screenWidth, notchHeight}: the screen the preview island is drawn for.
    Q_PROPERTY(QVariantMap previewScreen READ previewScreen CONSTANT)

public:
    struct Services {
        L10n* l10n = nullptr;
        // The desktop's screens in their order, read again at every redraw.
        std::function<std::vector<PanelScreen>()> screens = [] { return std::vector<PanelScreen>(); };
        // The screen with keyboard focus, else the primary one; none without screens.
        std::function<std::optional<PanelScreen>()> mainScreen = [] { return std::optional<PanelScreen>(); };
        bool hapticAvailable = false;

        static Services production();
    };

    explicit IslandPanelPageModel(Services services, QObject* parent = nullptr);
    ~IslandPanelPageModel() override;

    UserSettings* settings() const { return binding.settings(); }
    void setSettings(UserSettings* settings) { binding.setSettings(settings); }

    int widthScale() const;
    QString widthScaleLabel() const;
    // Stores the rounded, clamped value, and nothing when that is what is stored already.
    Q_INVOKABLE void moveWidthSlider(double value);

    double openDelay() const;
    QString openDelayLabel() const;
    double collapseDelay() const;
    QString collapseDelayLabel() const;
    bool collapseDelayEnabled() const;
    // `key` is "hoverOpenDelay" or "hoverCollapseDelay"; stores tenths of a second when they differ.
    Q_INVOKABLE void moveDelaySlider(const QString& key, double value);

    // {value, label}: "auto", then "screen_N" per screen.
    QVariantList displayChoices() const;
    QString displayChoice() const;
    // The stored choice's place among the choices; -1 when it names none of them.
    int displayIndex() const;
    Q_INVOKABLE void chooseDisplay(const QString& choice);
    // Switching dragging off brings the island back to the centre.
    Q_INVOKABLE void setHorizontalDrag(bool allowed);

    QVariantList maxVisibleChoices() const;

    QVariantList hapticChoices() const;
    int hapticLevel() const;
    Q_INVOKABLE void chooseHaptic(int level);
    bool hapticAvailable() const { return services.hapticAvailable; }

    bool detailedDensity() const;
    // Clean or Detailed; a click on the current card writes the same value again.
    Q_INVOKABLE void chooseDensity(bool detailed);
    // The sample island's scale in a strip `stripWidth` wide; `widthScale` is passed so a bound
    // scale follows the slider.
    Q_INVOKABLE double previewScale(double stripWidth, int widthScale) const;
    // The sample island's own width before scaling: the Clean density leaves the tool part out.
    Q_INVOKABLE double previewIslandWidth(bool detailed, int widthScale) const;
    QObject* previewStore() const;
    QObject* previewIsland() const;
    QVariantMap previewScreen() const;

    Q_INVOKABLE QString text(const QString& key, const QString& language = QString()) const;

Q_SIGNALS:
    void changed();

private:
    QString delayLabel(double seconds) const;
    PillDensityPreview::Geometry previewGeometry() const;

    Services services;
    PageSettingsBinding binding;
    mutable std::unique_ptr<NotchPanelModel> sampleIsland;
};

} // namespace torvel
