/*
 * Turns the stored settings of the island page into values, labels and choice lists for the view,
 * and writes the view's picks back. Getters read the settings through the binding on each call and
 * keep no copy, so a changed setting reaches the view when changed() fires and the properties are
 * read again. Until setSettings has supplied settings, getters give fallbacks and writers do
 * nothing. Screens come from the functions in Services, so both the display list and the preview
 * geometry are worked out from whatever those return. The preview island is the one thing built
 * once and kept.
 */
#include "Torvel/SettingsUI/Pages/IslandPanelPageModel.h"

#include "Torvel/SettingsUI/SettingsChoices.h"
#include "Torvel/Card/NotchHoverInteraction.h"
#include "Torvel/L10n/L10n.h"
#include "Torvel/Panel/Island/HapticPerformer.h"
#include "Torvel/Panel/Island/NotchPanelModel.h"
#include "Torvel/Panel/Screens/ScreenDetector.h"
#include "Torvel/SettingsUI/Pickers/PillDensityFixture.h"
#include "TorvelCore/Panel/PanelFormat.h"
#include "TorvelCore/SettingsUI/FusedPickers.h"
#include "TorvelCore/SettingsUI/IslandPanelRules.h"

#include <QLocale>
#include <QQmlEngine>
#include <QVariantMap>

namespace torvel {

namespace {

using SettingsChoices::choice;

// These keys go to the binding along with the callback that emits changed(). A getter that reads a
// further key needs that key listed here too, or its bound property has nothing to refresh it.
const QStringList boundKeys{"collapsedWidthScale", "hoverOpenDelay", "hoverCollapseDelay", "collapseOnMouseLeave",
                            "displayChoice", "allowHorizontalDrag", "hapticOnHover", "hapticIntensity", "showToolStatus"};

} // namespace

IslandPanelPageModel::Services IslandPanelPageModel::Services::production() {
    Services services;
    services.l10n = &L10n::shared();
    services.screens = [] { return currentScreens(); };
    services.mainScreen = []() -> std::optional<PanelScreen> {
        const std::vector<PanelScreen> screens = currentScreens();
        // The list and the index come from two separate calls, so the index is checked against
        // this list before use. A missing index or one past the end gives no main screen, and
        // previewGeometry() then takes its fallback.
        const std::optional<std::size_t> index = currentMainScreenIndex();
        if (!index || *index >= screens.size()) return std::nullopt;
        return screens[*index];
    };
    services.hapticAvailable = HapticPerformer::unavailable()->isAvailable();
    return services;
}

IslandPanelPageModel::IslandPanelPageModel(Services services, QObject* parent)
    : QObject(parent), services(std::move(services)), binding(this, boundKeys, [this] { Q_EMIT changed(); }) {
    // The parameter of the same name was moved from in the initialiser list, so the member has to
    // be read through `this`.
    binding.setL10n(this->services.l10n);
}

// Defined here because the header only forward-declares NotchPanelModel, and destroying the
// unique_ptr to it needs the complete type.
IslandPanelPageModel::~IslandPanelPageModel() = default;

int IslandPanelPageModel::widthScale() const {
    const UserDefaults* defaults = binding.defaults();
    return defaults ? static_cast<int>(defaults->integerForKey("collapsedWidthScale")) : 100;
}

QString IslandPanelPageModel::widthScaleLabel() const { return QString::number(widthScale()) + QLatin1Char('%'); }

void IslandPanelPageModel::moveWidthSlider(double value) {
    UserDefaults* defaults = binding.defaults();
    if (!defaults) return;
    const std::int64_t stored = IslandPanelRules::widthScaleStored(value);
    // The second test covers a key that holds no object: the number read back may equal the
    // slider's value, yet the user's pick still has to be written.
    if (defaults->integerForKey("collapsedWidthScale") != stored || !defaults->objectForKey("collapsedWidthScale"))
        defaults->set(stored, "collapsedWidthScale");
}

double IslandPanelPageModel::openDelay() const {
    const UserDefaults* defaults = binding.defaults();
    // The raw stored object is passed on, or nullopt without settings, so NotchHoverInteraction
    // decides what a missing value means.
    return NotchHoverInteraction::hoverOpenDelay(defaults ? defaults->objectForKey("hoverOpenDelay") : std::nullopt);
}

double IslandPanelPageModel::collapseDelay() const {
    const UserDefaults* defaults = binding.defaults();
    return NotchHoverInteraction::hoverCollapseDelay(defaults ? defaults->objectForKey("hoverCollapseDelay") : std::nullopt);
}

QString IslandPanelPageModel::openDelayLabel() const { return delayLabel(openDelay()); }
QString IslandPanelPageModel::collapseDelayLabel() const { return delayLabel(collapseDelay()); }

QString IslandPanelPageModel::delayLabel(double seconds) const {
    // Exactly zero gets a word instead of a number. Any other delay is shown with one decimal in
    // the default locale's style, so 0.5 reads "0.5" in English and "0,5" in German.
    if (seconds == 0) return binding.qText("hover_open_delay_instant");
    return QString::fromStdString(
        PanelFormat::format(binding.text("unit_seconds"), {QLocale().toString(seconds, 'f', 1).toStdString()}));
}

bool IslandPanelPageModel::collapseDelayEnabled() const {
    const UserDefaults* defaults = binding.defaults();
    return defaults && defaults->boolForKey("collapseOnMouseLeave");
}

void IslandPanelPageModel::moveDelaySlider(const QString& key, double value) {
    UserDefaults* defaults = binding.defaults();
    // The key arrives as text from the view, so any name other than the two delays is dropped
    // before it can reach the settings.
    if (!defaults || (key != QLatin1String("hoverOpenDelay") && key != QLatin1String("hoverCollapseDelay"))) return;
    const std::string name = key.toStdString();
    const double stored = IslandPanelRules::delayStored(value);
    const std::optional<UserDefaults::Value> current = defaults->objectForKey(name);
    // `held` is null when nothing is stored, and the value is then written even if it equals the
    // default shown. The exact comparison works for values this method wrote, as they went through
    // the same rounding.
    const double* held = current ? current->as<double>() : nullptr;
    if (!held || *held != stored) defaults->set(stored, name);
}

QVariantList IslandPanelPageModel::displayChoices() const {
    QVariantList choices{choice(QStringLiteral("auto"), binding.qText("auto"))};
    const std::vector<PanelScreen> screens = services.screens();
    // "auto" takes place 0, so the screen at position 0 is choice 1. The stored value is made from
    // the position and not the name: if the screens change order, a stored choice means whichever
    // screen now has that position.
    for (std::size_t index = 0; index < screens.size(); ++index) {
        const std::string& name = screens[index].name;
        // A screen counts as built in by its connector name or by either wording inside its name.
        // This changes the label alone; the value still comes from the position.
        const bool builtIn = IslandPanelRules::isBuiltInConnector(name) || name.find("Built-in") != std::string::npos ||
                             name.find("内置") != std::string::npos;
        choices.append(choice(QString::fromStdString(IslandPanelRules::displayChoice(static_cast<int>(index))),
                              builtIn ? binding.qText("builtin_display") : QString::fromStdString(name)));
    }
    return choices;
}

QString IslandPanelPageModel::displayChoice() const {
    const UserDefaults* defaults = binding.defaults();
    const std::optional<std::string> stored = defaults ? defaults->stringForKey("displayChoice") : std::nullopt;
    return QString::fromStdString(stored.value_or("auto"));
}

int IslandPanelPageModel::displayIndex() const { return SettingsChoices::indexOf(displayChoices(), displayChoice()); }

void IslandPanelPageModel::chooseDisplay(const QString& choice) {
    if (UserDefaults* defaults = binding.defaults()) defaults->set(choice.toStdString(), "displayChoice");
}

void IslandPanelPageModel::setHorizontalDrag(bool allowed) {
    UserDefaults* defaults = binding.defaults();
    if (!defaults) return;
    defaults->set(allowed, "allowHorizontalDrag");
    // The offset is reset after the switch is stored, and just when dragging goes off. Switching
    // it on leaves the stored offset as it is.
    if (!allowed) defaults->set(0.0, "panelHorizontalOffset");
}

QVariantList IslandPanelPageModel::maxVisibleChoices() const {
    QVariantList choices;
    for (const int count : {3, 5, 8, 10}) choices.append(choice(count, QString::number(count)));
    // "Unlimited" is stored as the plain number 99, so the setting stays an integer like the other
    // choices.
    choices.append(choice(99, binding.qText("unlimited")));
    return choices;
}

QVariantList IslandPanelPageModel::hapticChoices() const {
    QVariantList choices;
    // Each value is the level's raw number, which chooseHaptic() turns back into a level.
    for (const HapticPicker::Level level : HapticPicker::allLevels)
        choices.append(choice(static_cast<int>(level), binding.qText(HapticPicker::optionKey(level))));
    return choices;
}

int IslandPanelPageModel::hapticLevel() const {
    const UserDefaults* defaults = binding.defaults();
    // Without feedback to play, a stored level would promise what never happens.
    if (!defaults || !services.hapticAvailable) return static_cast<int>(HapticPicker::Level::off);
    // The level is not stored as such: it is derived from an on/off key and an intensity key, and
    // HapticPicker::choose() is the writing side.
    return static_cast<int>(HapticPicker::selection(defaults->boolForKey("hapticOnHover"), defaults->integerForKey("hapticIntensity")));
}

void IslandPanelPageModel::chooseHaptic(int level) {
    UserDefaults* defaults = binding.defaults();
    const std::optional<HapticPicker::Level> chosen = HapticPicker::levelFromRaw(level);
    // A number that matches no level leaves the settings untouched.
    if (defaults && chosen) HapticPicker::choose(*chosen, *defaults);
}

bool IslandPanelPageModel::detailedDensity() const {
    const UserDefaults* defaults = binding.defaults();
    return !defaults || defaults->boolForKey("showToolStatus");
}

void IslandPanelPageModel::chooseDensity(bool detailed) {
    if (UserDefaults* defaults = binding.defaults()) defaults->set(detailed, "showToolStatus");
}

PillDensityPreview::Geometry IslandPanelPageModel::previewGeometry() const {
    const std::optional<PanelScreen> main = services.mainScreen();
    // Without a main screen the preview still needs a shape to draw, so it uses the fixed fallback
    // geometry.
    if (!main) return PillDensityPreview::fallbackGeometry;
    return {main->hasNotch(), ScreenDetector::notchWidth(*main), main->frame.width()};
}

double IslandPanelPageModel::previewScale(double stripWidth, int scale) const {
    return PillDensityPreview::scale(stripWidth, previewGeometry(), scale);
}

double IslandPanelPageModel::previewIslandWidth(bool detailed, int scale) const {
    const PillDensityPreview::Geometry geometry = previewGeometry();
    const double widest = PillDensityPreview::islandWidth(geometry, scale);
    // The full width includes the tool part, which Clean subtracts. The floor at 0 keeps a small
    // island from getting a negative width: a full width of 50 with a tool part of 60 gives 0, not
    // -10.
    return std::max(0.0, detailed ? widest : widest - PillDensityPreview::toolPart(geometry));
}

QObject* IslandPanelPageModel::previewStore() const {
    QObject* store = &PillDensityFixture::storeObject();
    // Marks the store as owned by C++, so the QML engine's garbage collector leaves it alone.
    QQmlEngine::setObjectOwnership(store, QQmlEngine::CppOwnership);
    return store;
}

QObject* IslandPanelPageModel::previewIsland() const {
    // The island is built on the first call with the geometry of that moment. Later calls return
    // the same object even if the main screen has changed since.
    if (!sampleIsland) {
        sampleIsland = PillDensityFixture::island(previewGeometry());
        // The unique_ptr deletes the island, so the QML engine must not delete it as well.
        QQmlEngine::setObjectOwnership(sampleIsland.get(), QQmlEngine::CppOwnership);
    }
    return sampleIsland.get();
}

QVariantMap IslandPanelPageModel::previewScreen() const {
    const PillDensityPreview::Geometry geometry = previewGeometry();
    return {{QStringLiteral("hasNotch"), geometry.hasNotch},
            {QStringLiteral("notchW"), geometry.notchW},
            {QStringLiteral("screenWidth"), geometry.screenWidth},
            {QStringLiteral("notchHeight"), PillDensityFixture::notchHeight}};
}

// The unnamed second parameter is ignored here. A binding that passes the current language is
// evaluated again when the language changes, which refreshes the label.
QString IslandPanelPageModel::text(const QString& key, const QString&) const { return binding.qText(key.toStdString()); }

} // namespace torvel
