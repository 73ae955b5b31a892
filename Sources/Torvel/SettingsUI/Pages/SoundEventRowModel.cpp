#include "Torvel/SettingsUI/Pages/SoundEventRowModel.h"

#include "Torvel/Done/SoundManager.h"
#include "Torvel/L10n/L10n.h"

#include <QPointer>

#include <filesystem>

namespace torvel {

SoundEventRowModel::SoundEventRowModel(Row row, Host host, QObject* parent)
    : QObject(parent), row(std::move(row)), host(std::move(host)) {
    if (this->row.switchKey) {
        QPointer<SoundEventRowModel> self(this);
        switchObservation = this->host.defaults->observe(*this->row.switchKey, [self](const auto&) {
            if (!self) return;
            QMetaObject::invokeMethod(self.data(), [self] {
                if (self) Q_EMIT self->isOnChanged();
            });
        });
    }
    reload();
}

QString SoundEventRowModel::title() const { return QString::fromStdString(host.text(row.titleKey)); }

QString SoundEventRowModel::caption() const {
    if (!customPath.empty()) {
        const std::string file = std::filesystem::path(customPath).filename().string();
        return QString::fromStdString(L10n::format(host.text("custom_sound_set"), {file}));
    }
    return row.subtitleKey ? QString::fromStdString(host.text(*row.subtitleKey)) : QString();
}

bool SoundEventRowModel::isOn() const { return row.switchKey && host.defaults->boolForKey(*row.switchKey); }

void SoundEventRowModel::setOn(bool on) {
    if (!row.switchKey || on == isOn()) return;
    host.defaults->set(on, *row.switchKey);
}

QString SoundEventRowModel::menuLabel() const {
    return QString::fromStdString(host.text("choose_sound_file") + " \u2014 " + host.text(row.titleKey));
}

QString SoundEventRowModel::previewLabel() const {
    return QString::fromStdString(host.text("preview") + " \u2014 " + host.text(row.titleKey));
}

QString SoundEventRowModel::chooseLabel() const { return QString::fromStdString(host.text("choose_sound_file")); }
QString SoundEventRowModel::resetLabel() const { return QString::fromStdString(host.text("reset_to_default")); }

void SoundEventRowModel::reload() { setCustomPath(host.defaults->stringForKey(customKey()).value_or("")); }

void SoundEventRowModel::chooseCustomSound(QWindow* over) {
    QPointer<SoundEventRowModel> self(this);
    host.chooser->choose(host.text("choose_sound_file"), over, [self](std::optional<std::string> path) {
        if (!self || !path) return;
        // Stored as chosen: the player falls back to the built-in sound if it cannot play it.
        self->setCustomPath(*path);
        self->host.defaults->set(*path, self->customKey());
    });
}

void SoundEventRowModel::resetToDefault() {
    setCustomPath("");
    host.defaults->removeObject(customKey());
}

void SoundEventRowModel::preview() {
    if (!customPath.empty()) {
        host.sounds->previewCustom(customPath);
        return;
    }
    host.sounds->preview(host.previewName ? host.previewName() : row.soundName);
}

void SoundEventRowModel::setCustomPath(std::string path) {
    if (path == customPath) return;
    customPath = std::move(path);
    Q_EMIT captionChanged();
}

} // namespace torvel
