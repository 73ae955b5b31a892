/*
 * Turns the stored card settings into picker options, list positions and sample values for a view,
 * and writes the choices made there back to the store. Reads and writes go through one
 * PageSettingsBinding, and the model keeps no copy of a stored value, so a getter gives what the
 * store holds at that moment. Where binding.defaults() is null, the getters fall back to fixed
 * values and the setters do nothing. A picker's index and its option list are computed separately
 * and have to come from the same stored value.
 */
#include "Torvel/SettingsUI/Pages/CardsPageModel.h"

#include "Torvel/SettingsUI/SettingsChoices.h"
#include "Torvel/Chrome/Tabs/PanelTabVisibility.h"
#include "Torvel/Platform/MotionPreference.h"
#include "TorvelCore/Organization/Presentation/ElapsedLabel.h"
#include "TorvelCore/Panel/PanelFormat.h"
#include "TorvelCore/SettingsUI/CleanupPickers.h"
#include "TorvelCore/SettingsUI/FusedPickers.h"
#include "TorvelCore/Theme/TorvelTheme.h"

#include <QVariantMap>

#include <array>
#include <cctype>

namespace torvel {

namespace {

using SettingsChoices::choice;

// The stored keys that this model's getters read. Text size, reply lines and archive time are
// absent because only their options are built here, not their current choice.
const QStringList boundKeys{"sessionTimeout",   "conversationWellEnabled", "conversationWellHover", "panelChipPending",
                            "panelChipDone",    "panelChipParked",         "tabResidueVisible"};

} // namespace

// The binding's callback emits changed(), which makes a view read the settings-derived properties
// again. Reduced motion has its own signal, so a change of it touches the animation length alone.
CardsPageModel::CardsPageModel(L10n* l10n, MotionPreference* motion, QObject* parent)
    : QObject(parent), binding(this, boundKeys, [this] { Q_EMIT changed(); }), motion(motion) {
    binding.setL10n(l10n);
    if (motion) connect(motion, &MotionPreference::reduceMotionChanged, this, &CardsPageModel::motionChanged);
}

QVariantList CardsPageModel::textSizeChoices() const {
    QVariantList choices;
    for (const int size : {10, 11, 12, 13}) {
        const std::string label = PanelFormat::format(binding.text("unit_pt"), {std::to_string(size)});
        // The default wording goes around the finished label: for 11 the size is first put into
        // the unit text, and the result is then put into the "choice_default" text.
        choices.append(choice(size, size == 11 ? markedDefault(label) : QString::fromStdString(label)));
    }
    return choices;
}

// The value 0 means no limit and is listed last, so the values do not rise with the position in
// the list.
QVariantList CardsPageModel::replyLineChoices() const {
    return {choice(1, markedDefault(binding.text("1_line"))), choice(2, binding.qText("2_lines")),
            choice(3, binding.qText("3_lines")), choice(5, binding.qText("5_lines")),
            choice(0, binding.qText("no_line_limit"))};
}

QString CardsPageModel::markedDefault(const std::string& label) const {
    return QString::fromStdString(PanelFormat::format(binding.text("choice_default"), {label}));
}

QVariantList CardsPageModel::conversationChoices() const {
    QVariantList choices;
    // QString::fromUtf8 gets only a pointer here and reads up to the terminating null, so the raw
    // values must be null-terminated.
    for (const ConversationPreviewModePicker::Mode mode : ConversationPreviewModePicker::allModes)
        choices.append(choice(QString::fromUtf8(ConversationPreviewModePicker::rawValue(mode).data()),
                              binding.qText(ConversationPreviewModePicker::optionKey(mode))));
    return choices;
}

// Folds two stored switches into one mode. Without a store the answer is "arrow".
QString CardsPageModel::conversationMode() const {
    const UserDefaults* defaults = binding.defaults();
    if (!defaults) return QStringLiteral("arrow");
    const auto mode = ConversationPreviewModePicker::selection(defaults->boolForKey("conversationWellEnabled"),
                                                               defaults->boolForKey("conversationWellHover"));
    return QString::fromUtf8(ConversationPreviewModePicker::rawValue(mode).data());
}

// Goes through the raw string, so without a store this is the position of "arrow". A raw value
// that names no mode gives -1.
int CardsPageModel::conversationIndex() const {
    const auto mode = ConversationPreviewModePicker::fromRaw(conversationMode().toStdString());
    const auto& modes = ConversationPreviewModePicker::allModes;
    return mode ? static_cast<int>(std::find(modes.begin(), modes.end(), *mode) - modes.begin()) : -1;
}

void CardsPageModel::chooseConversationMode(const QString& raw) {
    UserDefaults* defaults = binding.defaults();
    const auto mode = ConversationPreviewModePicker::fromRaw(raw.toStdString());
    // An unknown raw value is dropped before the write, which leaves the stored mode as it was.
    if (defaults && mode) ConversationPreviewModePicker::write(*mode, *defaults);
}

QVariantList CardsPageModel::cleanupChoices() const {
    const UserDefaults* defaults = binding.defaults();
    const std::int64_t stored = defaults ? defaults->integerForKey("sessionTimeout") : 360;
    const auto lookup = [this](std::string_view key) { return binding.text(key); };
    QVariantList choices;
    for (const std::int64_t minutes : CleanupPickers::options(stored))
        choices.append(choice(static_cast<int>(minutes), QString::fromStdString(CleanupPickers::idleLabel(minutes, lookup))));
    return choices;
}

int CardsPageModel::cleanupIndex() const {
    // The same fallback of 360 and the same options() call as in cleanupChoices(); if the two
    // differed, the index would point at another entry of the list shown.
    const UserDefaults* defaults = binding.defaults();
    const std::int64_t stored = defaults ? defaults->integerForKey("sessionTimeout") : 360;
    const std::vector<std::int64_t> options = CleanupPickers::options(stored);
    const auto found = std::find(options.begin(), options.end(), stored);
    return found == options.end() ? -1 : static_cast<int>(found - options.begin());
}

void CardsPageModel::chooseCleanup(int minutes) {
    if (UserDefaults* defaults = binding.defaults()) defaults->set(std::int64_t{minutes}, "sessionTimeout");
}

// The values are hours, so a week is 7 × 24 = 168, and 0 stands for never.
QVariantList CardsPageModel::archiveChoices() const {
    return {choice(24, binding.qText("1_day")), choice(48, binding.qText("2_days")), choice(72, binding.qText("3_days")),
            choice(168, binding.qText("1_week")), choice(0, binding.qText("never"))};
}

void CardsPageModel::setTabChip(const QString& key, bool shown) {
    static const std::array<QString, 3> chipKeys{QStringLiteral("panelChipPending"), QStringLiteral("panelChipDone"),
                                                 QStringLiteral("panelChipParked")};
    UserDefaults* defaults = binding.defaults();
    // The key comes from the caller, so it is held against the three known ones; without this test
    // a call could write a boolean over an unrelated setting.
    if (!defaults || std::find(chipKeys.begin(), chipKeys.end(), key) == chipKeys.end()) return;
    defaults->set(shown, key.toStdString());
    // Has to follow the write: it is handed only the store and must find the new value there.
    PanelTabVisibility::keepSelectionVisible(*defaults);
}

bool CardsPageModel::storedBool(const char* key, bool fallback) const {
    const UserDefaults* defaults = binding.defaults();
    // Presence is tested first, so that a missing key gives the caller's fallback, such as true
    // for panelChipDone, while a stored false still reads as false.
    return defaults && defaults->objectForKey(key) ? defaults->boolForKey(key) : fallback;
}

void CardsPageModel::setShowTabResidue(bool visible) {
    if (UserDefaults* defaults = binding.defaults()) defaults->set(visible, "tabResidueVisible");
}

// Both ends of the span are fixed and the clock is never read, which lets the property be
// CONSTANT.
QString CardsPageModel::sampleAge() {
    // From the reference date of 2001 to three minutes later.
    const TimePoint since = TimePoint{} + std::chrono::seconds(978'307'200);
    return QString::fromStdString(elapsedLabel(since, since + std::chrono::seconds(180)));
}

QString CardsPageModel::sampleModelTag() {
    // Upper-cased without the user's locale, so it reads OPUS everywhere.
    std::string tag = "opus";
    // std::toupper is undefined for negative values other than EOF, and a plain char may be
    // negative, hence the cast to unsigned char.
    for (char& c : tag) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return QString::fromStdString(tag);
}

QColor CardsPageModel::sampleModelColor() {
    // modelTier may have no colour for the name; modelOpus then takes its place, so there is a
    // colour either way.
    const ThemeColor color = TorvelTheme::modelTier("opus").value_or(TorvelTheme::modelOpus);
    return QColor::fromRgbF(color.red, color.green, color.blue, color.alpha);
}

// A missing MotionPreference counts as motion allowed and gives 250. The QPointer turns null when
// the object is destroyed, so that case ends the same way.
int CardsPageModel::previewAnimationMilliseconds() const { return motion && motion->reduceMotion() ? 0 : 250; }

QString CardsPageModel::text(const QString& key, const QString&) const { return binding.qText(key.toStdString()); }

} // namespace torvel
