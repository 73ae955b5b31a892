/*
 * Backs the sound settings page without keeping a copy of any setting: getters read the user
 * defaults and setters write to them. The change signals come from observers on the defaults keys,
 * not from the setters, so a write made elsewhere refreshes the page in the same way. Each event
 * has a row model made by the constructor, and the page's texts are looked up at each read and
 * announced again when the language changes.
 */
#include "Torvel/SettingsUI/Pages/SoundPageModel.h"

#include "Torvel/Done/SoundManager.h"
#include "Torvel/L10n/L10n.h"
#include "Torvel/SettingsUI/LinuxWording.h"
#include "Torvel/SettingsUI/Pages/StartupSoundPicker.h"
#include "TorvelCore/Settings/SettingsStore.h"

#include <QPointer>

#include <algorithm>

#include <cmath>

namespace torvel {

SoundPageModel::Host SoundPageModel::Host::production() {
    Host host;
    host.defaults = SettingsStore::defaults();
    host.sounds = &SoundManager::shared();
    host.chooser = &SoundFileChooser::production();
    host.text = [](std::string_view key) { return L10n::shared()[key]; };
    return host;
}

// In this body a bare `host` is the moved-from parameter, so the member must be written
// this->host. The rows are made before the language handler is connected, since that handler uses
// them all.
SoundPageModel::SoundPageModel(Host host, QObject* parent) : QObject(parent), host(std::move(host)) {
    sessions = {makeRow({"session_start", std::nullopt, "8bit_start", "soundSessionStart"}),
                makeRow({"task_complete", "ai_completed_reply", "8bit_complete", "soundTaskComplete"}),
                makeRow({"round_complete", "round_complete_desc", "8bit_round", "soundRoundComplete"}),
                makeRow({"task_error", "failure_pinned_desc", "8bit_error", "soundTaskError"})};
    approval = makeRow({"approval_needed", "waiting_approval_desc", "8bit_approval", "soundApprovalNeeded"});
    // The start-up row's own preview plays the chosen jingle; its custom file replaces "8bit_boot".
    const std::shared_ptr<UserDefaults> defaults = this->host.defaults;
    // The jingle is resolved at each preview, so a pick made later is heard without rebuilding the
    // row. The lambda shares ownership of the defaults and does not depend on the page.
    boot = makeRow({"boot_sound", std::nullopt, "8bit_boot", std::nullopt}, [defaults] {
        return std::string(BootJingles::fileName(BootJingles::resolve(defaults->stringForKey("soundBootChoice"))));
    });

    follow("soundEnabled", &SoundPageModel::soundEnabledChanged);
    follow("soundVolume", &SoundPageModel::volumeChanged);
    // Three keys share one signal: the picker's index depends on the switch and the chosen jingle,
    // the footnote on the custom path.
    follow("soundBoot", &SoundPageModel::startupChanged);
    follow("soundBootChoice", &SoundPageModel::startupChanged);
    follow("soundCustomPath_8bit_boot", &SoundPageModel::startupChanged);
    connect(&L10n::shared(), &L10n::languageChanged, this, [this] {
        Q_EMIT textsChanged();
        // The cast holds because `sessions` is filled only with makeRow() results.
        for (QObject* row : sessions) static_cast<SoundEventRowModel*>(row)->retranslate();
        approval->retranslate();
        boot->retranslate();
    });
}

bool SoundPageModel::soundEnabled() const { return host.defaults->boolForKey("soundEnabled"); }

void SoundPageModel::setSoundEnabled(bool enabled) {
    if (enabled != soundEnabled()) host.defaults->set(enabled, "soundEnabled");
}

int SoundPageModel::volume() const { return static_cast<int>(host.defaults->integerForKey("soundVolume")); }

QString SoundPageModel::volumeText() const { return QString::number(volume()) + QStringLiteral("%"); }

// lround takes halves away from zero: 37.4 / 5 is 7.48 and gives 35, while 37.5 / 5 is 7.5 and
// gives 40. Nothing is clamped here, so the range is the caller's to keep.
int SoundPageModel::steppedVolume(double value) { return static_cast<int>(std::lround(value / 5.0)) * 5; }

void SoundPageModel::setSliderVolume(double value) {
    const int stepped = steppedVolume(value);
    // A drag reports many values within one step, such as 41 and 42, which both give 40; only a
    // new step is written.
    if (stepped != volume()) host.defaults->set(stepped, "soundVolume");
}

QVariantList SoundPageModel::sessionRows() const {
    QVariantList rows;
    for (QObject* row : sessions) rows << QVariant::fromValue(row);
    return rows;
}

// Looks through the session rows, then approval, then start-up; null when no row has that sound
// name.
SoundEventRowModel* SoundPageModel::row(const std::string& soundName) const {
    for (QObject* candidate : sessions) {
        auto* row = static_cast<SoundEventRowModel*>(candidate);
        if (row->soundName() == soundName) return row;
    }
    if (approval->soundName() == soundName) return approval;
    return boot->soundName() == soundName ? boot : nullptr;
}

QStringList SoundPageModel::startupChoices() const {
    QStringList labels;
    for (const StartupSoundPicker::Choice& choice : StartupSoundPicker::options())
        labels << (choice ? text(BootJingles::l10nKey(*choice)) : text("boot_sound_off"));
    return labels;
}

// The index counts in options(), the same list startupChoices() labels, so the two must keep one
// order. Off is an empty choice and equals the last entry: with three jingles it gives index 3.
int SoundPageModel::startupIndex() const {
    const std::vector<StartupSoundPicker::Choice> all = StartupSoundPicker::options();
    const StartupSoundPicker::Choice shown = StartupSoundPicker::shown(*host.defaults);
    return static_cast<int>(std::find(all.begin(), all.end(), shown) - all.begin());
}

void SoundPageModel::pickStartup(int index) {
    const std::vector<StartupSoundPicker::Choice> all = StartupSoundPicker::options();
    // A view may report -1 when nothing is selected; that stores and plays nothing.
    if (index < 0 || index >= static_cast<int>(all.size())) return;
    const StartupSoundPicker::Choice choice = all[static_cast<std::size_t>(index)];
    StartupSoundPicker::write(choice, *host.defaults);
    if (choice) host.sounds->preview(std::string(BootJingles::fileName(*choice)));
}

bool SoundPageModel::appsNoteShown() const { return LinuxWording::showsDesktopAppsNote; }

// An unset path and an empty one both count as having no custom file.
bool SoundPageModel::bootCustomNoteShown() const {
    return !host.defaults->stringForKey("soundCustomPath_8bit_boot").value_or("").empty();
}

SoundEventRowModel* SoundPageModel::makeRow(SoundEventRowModel::Row row, std::function<std::string()> previewName) {
    SoundEventRowModel::Host rowHost{host.defaults, host.text, host.sounds, host.chooser, std::move(previewName)};
    // The page is the row's QObject parent and deletes it; the row pointers kept in the page own
    // nothing.
    auto* made = new SoundEventRowModel(std::move(row), std::move(rowHost), this);
    // The views name each row's items after its sound.
    made->setObjectName(QString::fromStdString(made->soundName()));
    // The start-up row's custom file shows or hides the page's footnote at once.
    if (made->soundName() == "8bit_boot") connect(made, &SoundEventRowModel::captionChanged, this, &SoundPageModel::startupChanged);
    return made;
}

// Ties a defaults key to one of the page's signals and keeps the observation as long as the page
// lives. On the page's own thread invokeMethod emits directly, before the observer returns; from
// another thread the signal is queued, so the page may be gone by then and `self` is checked
// again.
void SoundPageModel::follow(const std::string& key, void (SoundPageModel::*changed)()) {
    QPointer<SoundPageModel> self(this);
    // A write from another thread is announced on the page's own.
    observations.push_back(host.defaults->observe(key, [self, changed](const auto&) {
        if (!self) return;
        QMetaObject::invokeMethod(self.data(), [self, changed] {
            if (self) Q_EMIT(self->*changed)();
        });
    }));
}

} // namespace torvel
