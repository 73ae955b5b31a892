#pragma once

#include <QIcon>
#include <QString>

#include <map>
#include <string>
#include <vector>

namespace torvel {

// Finds the icon the desktop shows for an app, by the names its launcher entry and icon theme use.
class TerminalIconLookup {
public:
    virtual ~TerminalIconLookup() = default;
    // A null icon when no name gives one.
    virtual QIcon find(const std::vector<std::string>& names) = 0;

    // Launcher entries in the XDG applications folders, then the icon theme.
    static TerminalIconLookup& desktop();
};

// Terminal icons by terminal name for the whole run: only icons that were found are kept, so a
// terminal without one is looked up again next time. Main thread only.
class TerminalIconCache {
public:
    explicit TerminalIconCache(TerminalIconLookup& lookup = TerminalIconLookup::desktop()) : lookup(lookup) {}

    QIcon icon(const std::string& terminal);
    std::size_t count() const { return icons.size(); }

    static TerminalIconCache& shared();

private:
    TerminalIconLookup& lookup;
    std::map<std::string, QIcon> icons;
};

} // namespace torvel
