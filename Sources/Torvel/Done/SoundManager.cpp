/*
 * Turns event names, the boot and preview requests into played clips. Event and boot sounds first
 * pass a gate made of the master switch, quiet hours and quiet reasons, then their own switch;
 * previews skip both. A sound name is then resolved in play, from the user's custom file through
 * the preloaded cache and the resource folder down to a beep, and start sends the clip out at the
 * stored volume. Settings are read at each use through the host, so a change applies to the next
 * sound.
 */
#include "Torvel/Done/SoundManager.h"

#include "TorvelCore/Presentation/BootJingle.h"
#include "TorvelCore/Settings/SettingsStore.h"
#include "TorvelCore/Support/FileContents.h"

#include <QFile>
#include <QString>

#include <sys/stat.h>

namespace torvel {

namespace {

constexpr std::string_view customPathPrefix = "soundCustomPath_";

// Reads the file whole with no size limit, unlike loadFile, since its path is built from the
// resource root and not taken from a setting.
std::optional<SoundClip> resourceClip(const QString& path, const std::string& name) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray data = file.readAll();
    return SoundOutput::decode(Bytes(data.begin(), data.end()), name);
}

} // namespace

SoundManager::Host SoundManager::Host::production() {
    Host host;
    host.defaults = [] { return SettingsStore::defaults(); };
    host.quietReasons = [] { return QuietState::shared().reasons(); };
    return host;
}

// Preloads the event clips so that playing one needs no resource read. A clip that fails to load
// is left out, and play tries it again later. In the body, the bare name host means the moved-from
// parameter; loadSound reads the member.
SoundManager::SoundManager(Host host) : host(std::move(host)) {
    for (const EventSound& event : eventSounds) {
        const std::string name(event.soundName);
        if (auto clip = loadSound(name)) soundCache.emplace(name, CachedSound{std::move(*clip), nullptr});
    }
}

SoundManager& SoundManager::shared() {
    static SoundManager manager(Host::production());
    return manager;
}

// Only the pointer is kept, so the new output must outlive its use here. The former one is
// returned so that the caller can put it back.
SoundOutput& SoundManager::replaceOutput(SoundOutput& output) {
    SoundOutput& previous = *host.output;
    host.output = &output;
    return previous;
}

void SoundManager::handleEvent(const std::string& eventName) {
    if (!passesQuietGate()) return;
    // An event without a row stays silent; the beep in play is for a known sound that cannot be
    // loaded.
    const EventSound* event = row(eventName);
    if (event && host.defaults()->boolForKey(event->switchKey)) play(std::string(event->soundName));
}

void SoundManager::playCoworkAsk() {
    if (!passesQuietGate()) return;
    if (host.defaults()->boolForKey("soundApprovalNeeded")) play("8bit_approval");
}

void SoundManager::playBoot() {
    if (!passesQuietGate()) return;
    const auto defaults = host.defaults();
    if (!defaults->boolForKey("soundBoot")) return;
    play(bootSoundName(*defaults));
}

// Leaves the master switch out: with sounds turned off but no quiet hours or reasons, this is
// false although nothing passes the gate.
bool SoundManager::isQuietNow() const { return quietHoursActive() || !host.quietReasons().empty(); }

// Repeats the checks of handleEvent without playing, so the two must change together. It does not
// tell whether the clip can be loaded.
bool SoundManager::wouldPlay(const std::string& eventName) const {
    if (!passesQuietGate()) return false;
    const EventSound* event = row(eventName);
    return event && host.defaults()->boolForKey(event->switchKey);
}

void SoundManager::preview(const std::string& soundName) { play(soundName); }

void SoundManager::previewCustom(const std::string& path) {
    const auto clip = loadFile(path);
    if (!clip) {
        host.output->beep();
        return;
    }
    // With no playback slot, a second preview does not stop the first.
    start(*clip, nullptr);
}

std::string SoundManager::bootSoundName(const UserDefaults& defaults,
                                        const std::function<bool(const std::string&)>& fileExists) {
    const auto custom = defaults.stringForKey(std::string(customPathPrefix) + "8bit_boot");
    // Returning this name makes play build the same settings key and load the custom file. Without
    // an existing file, the chosen jingle's name is returned instead.
    if (custom && !custom->empty() && fileExists(*custom)) return "8bit_boot";
    return std::string(BootJingles::fileName(BootJingles::resolve(defaults.stringForKey("soundBootChoice"))));
}

bool SoundManager::fileExistsOnDisk(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0;
}

void SoundManager::play(const std::string& soundName) {
    // The custom file is read on every play and comes before the cache, so a newly chosen path
    // works without a restart. If it cannot be loaded, the built-in sound of that name is used.
    if (auto custom = loadCustomSound(soundName)) {
        start(*custom, nullptr);
        return;
    }
    if (const auto cached = soundCache.find(soundName); cached != soundCache.end()) {
        start(cached->second.clip, &cached->second.playback);
        return;
    }
    if (auto resource = loadSound(soundName)) {
        start(*resource, nullptr);
        return;
    }
    host.output->beep();
}

void SoundManager::start(const SoundClip& clip, std::shared_ptr<SoundPlayback>* playback) {
    // A repeated event sound starts again from its beginning instead of overlapping itself.
    if (playback && *playback && (*playback)->isPlaying()) (*playback)->stop();
    // The stored volume is a percentage: 50 becomes 0.5. The cast comes first because an integer
    // division would turn everything below 100 into 0.
    const double volume = static_cast<double>(host.defaults()->integerForKey("soundVolume")) / 100.0;
    auto started = host.output->play(clip, volume);
    if (playback) *playback = std::move(started);
}

std::optional<SoundClip> SoundManager::loadSound(const std::string& soundName) const {
    const QString root = QString::fromStdString(host.resourceRoot);
    const QString file = QString::fromStdString(soundName) + QStringLiteral(".wav");
    // The Resources folder wins over the root itself. The first file that exists settles the
    // result, even if it cannot be read.
    for (const QString& path : {root + QStringLiteral("/Resources/") + file, root + QStringLiteral("/") + file}) {
        if (QFile::exists(path)) return resourceClip(path, soundName);
    }
    return std::nullopt;
}

std::optional<SoundClip> SoundManager::loadCustomSound(const std::string& soundName) const {
    const auto path = host.defaults()->stringForKey(std::string(customPathPrefix) + soundName);
    if (!path || path->empty()) return std::nullopt;
    return loadFile(*path);
}

std::optional<SoundClip> SoundManager::loadFile(const std::string& path) const {
    // Only a regular file of a sound's size is read: a FIFO or a huge file chosen by mistake
    // must not stall or swamp the main thread.
    const auto bytes = FileContents::read(path, maximumCustomFileSize);
    if (!bytes) return std::nullopt;
    return SoundOutput::decode(*bytes, path);
}

bool SoundManager::quietHoursActive() const { return QuietState::hoursActive(*host.defaults(), host.clock()); }

bool SoundManager::passesQuietGate() const {
    return host.defaults()->boolForKey("soundEnabled") && !quietHoursActive() && host.quietReasons().empty();
}

// Null for an unknown event, which both callers must check before using the row.
const SoundManager::EventSound* SoundManager::row(const std::string& eventName) const {
    for (const EventSound& event : eventSounds)
        if (event.eventName == eventName) return &event;
    return nullptr;
}

} // namespace torvel
