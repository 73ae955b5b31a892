/*
 * Finds a terminal's icon by trying its candidate names in order, each first through its launcher
 * entry and then through the icon theme. TerminalIconCache gets the names from TerminalBadge,
 * passes them to a TerminalIconLookup and keeps what is found; DesktopIconLookup does the
 * searching.
 */
#include "Torvel/Card/Glyphs/TerminalIconLookup.h"

#include "Torvel/Card/TerminalBadge.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTextStream>

namespace torvel {

namespace {

// The Icon= of a launcher entry's main group.
QString entryIcon(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
    QTextStream in(&file);
    bool inMainGroup = false;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            // Any other group header switches reading off, so the Icon= of an action group is not
            // mistaken for the app's own.
            inMainGroup = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        if (inMainGroup && line.startsWith(QLatin1String("Icon="))) return line.mid(5).trimmed();
    }
    return {};
}

// The file check is needed because a QIcon made from a missing path is not null, which would stop
// find from trying the next source.
QIcon iconNamed(const QString& name) {
    if (name.isEmpty()) return {};
    // An entry may name its icon by absolute path instead of by theme name.
    if (QDir::isAbsolutePath(name)) return QFileInfo(name).isFile() ? QIcon(name) : QIcon();
    return QIcon::fromTheme(name);
}

class DesktopIconLookup final : public TerminalIconLookup {
public:
    QIcon find(const std::vector<std::string>& names) override {
        for (const std::string& name : names) {
            const QString id = QString::fromStdString(name);
            const QString entry = QStandardPaths::locate(QStandardPaths::ApplicationsLocation, id + QStringLiteral(".desktop"));
            if (!entry.isEmpty()) {
                const QIcon icon = iconNamed(entryIcon(entry));
                if (!icon.isNull()) return icon;
            }
            // Also reached when an entry exists but its icon can't be found. Both sources are
            // tried for one name before the next name gets a turn, so the order of names decides.
            const QIcon themed = QIcon::fromTheme(id);
            if (!themed.isNull()) return themed;
        }
        return {};
    }
};

} // namespace

TerminalIconLookup& TerminalIconLookup::desktop() {
    static DesktopIconLookup lookup;
    return lookup;
}

QIcon TerminalIconCache::icon(const std::string& terminal) {
    if (const auto found = icons.find(terminal); found != icons.end()) return found->second;
    const std::vector<std::string> names = TerminalBadge::desktopIconNames(terminal);
    // With no names there is nothing to search for, so the lookup isn't called.
    if (names.empty()) return {};
    QIcon icon = lookup.find(names);
    if (!icon.isNull()) icons.emplace(terminal, icon);
    return icon;
}

// The constructor's default argument creates the desktop lookup before this cache is complete, so
// the lookup is destroyed after the cache that refers to it.
TerminalIconCache& TerminalIconCache::shared() {
    static TerminalIconCache termIconCache;
    return termIconCache;
}

} // namespace torvel
