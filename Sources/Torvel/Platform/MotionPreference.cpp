/*
 * Keeps one remembered answer to whether motion should be reduced, worked out by a rule from an
 * environment variable and the desktop's settings files. The constructor takes the first answer,
 * and refresh reads the sources again and signals only when the answer differs.
 */
#include "Torvel/Platform/MotionPreference.h"

#include "TorvelCore/Support/FileContents.h"
#include "TorvelCore/Support/XDGBaseDirectory.h"

#include <cstdlib>
#include <string>

namespace torvel {

namespace {

std::optional<std::string> text(const std::string& path) {
    const std::optional<Bytes> bytes = FileContents::read(path, 1024 * 1024);
    // An unreadable file stays none, distinct from an empty one.
    if (!bytes) return std::nullopt;
    return std::string(asStringView(*bytes));
}

} // namespace

MotionPreference::MotionPreference(Read read, QObject* parent) : QObject(parent), read(std::move(read)) {
    // this-> picks the member: the parameter of the same name has already been moved from.
    reduced = MotionPreferenceRule::reducesMotion(this->read());
}

MotionPreference& MotionPreference::shared() {
    // Never deleted, so it stays usable while other static objects are destroyed at exit.
    static auto* preference = new MotionPreference(&MotionPreference::liveSources);
    return *preference;
}

MotionPreferenceRule::Sources MotionPreference::liveSources() {
    MotionPreferenceRule::Sources sources;
    if (const char* value = std::getenv("TORVEL_REDUCE_MOTION")) sources.variable = value;
    const std::string config = XDGBaseDirectory::configHome();
    sources.gtk4Settings = text(config + "/gtk-4.0/settings.ini");
    sources.gtk3Settings = text(config + "/gtk-3.0/settings.ini");
    sources.kdeGlobals = text(config + "/kdeglobals");
    return sources;
}

void MotionPreference::refresh() {
    const bool now = MotionPreferenceRule::reducesMotion(read());
    if (now == reduced) return;
    // Stored before the signal, so a listener that asks again sees the new value.
    reduced = now;
    Q_EMIT reduceMotionChanged();
}

} // namespace torvel
