#include "TorvelCore/Installer/ConfigInstaller+StatusLine.h"

#include "TorvelCore/AccountUsage/Bridge/UsageBridgeCache.h"
#include "TorvelCore/Installer/ConfigInstaller+JSON.h"
#include "TorvelCore/Installer/InstallerFiles.h"
#include "TorvelCore/Installer/JSONMinimalEditor.h"
#include "TorvelCore/Text/Text.h"

#include <sys/stat.h>

#include <set>

namespace torvel::ConfigInstaller {

namespace {

using Failure = StatusLineInstallFailure;
constexpr std::string_view stashPrefix = "statusline-original-";
constexpr std::string_view chainedPrefix = "~/.torvel/torvel-bridge --statusline --then ";

struct Settings {
    bool exists = false;
    std::optional<std::string> text;   // none when it cannot be read as UTF-8
    std::optional<OrderedJSON> document;  // none when the text is empty or does not parse
};

Settings readSettings(const std::string& dir) {
    const InstallerFiles::TextRead read = InstallerFiles::readExisting(dir + "/settings.json");
    Settings settings{read.exists, read.text, std::nullopt};
    if (read.text && !read.text->empty()) settings.document = parseJSONText(*read.text);
    return settings;
}

const OrderedJSON* statusLineOf(const OrderedJSON& document) {
    const auto it = document.find("statusLine");
    return it == document.end() || it->is_null() ? nullptr : &*it;
}

std::optional<std::string> commandOf(const OrderedJSON* entry) {
    if (!entry || !entry->is_object()) return std::nullopt;
    const auto it = entry->find("command");
    if (it == entry->end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

bool isOurs(const OrderedJSON* entry) {
    const std::optional<std::string> command = commandOf(entry);
    return command && Text::contains(Text::lowercased(*command), statusLineOwnershipToken);
}

enum class StashState { missing, absent, stored };
struct Stash {
    StashState state = StashState::missing;
    OrderedJSON value;
};

Stash readStash(const std::string& dir, const InstallerHost& host) {
    const std::optional<std::string> text = InstallerFiles::readText(statusLineStashPath(dir, host));
    const std::optional<OrderedJSON> document = text ? parseJSONText(*text) : std::nullopt;
    if (!document) return {};
    const auto it = document->find("statusLine");
    if (it == document->end() || it->is_null()) return {StashState::absent, nullptr};
    return {StashState::stored, *it};
}

bool writeStash(const OrderedJSON& value, const std::string& dir, const InstallerHost& host) {
    const std::string folder = UsageBridgeCache::directory(host.homeDir);
    InstallerFiles::createDirectories(folder);
    ::chmod(folder.c_str(), 0700);
    OrderedJSON document = OrderedJSON::object();
    document["schema"] = 1;
    document["dir"] = dir;
    document["statusLine"] = value;
    return InstallerFiles::writeOwnFile(statusLineStashPath(dir, host), document.dump(2) + "\n", 0600);
}

// A chained line whose stash went missing still names the user's command: keep it.
OrderedJSON recoveredEntry(const OrderedJSON* existing) {
    const std::optional<std::string> command = commandOf(existing);
    const std::optional<std::string> user = command ? userCommandInChainedLine(*command) : std::nullopt;
    if (!user) return nullptr;
    OrderedJSON entry = OrderedJSON::object();
    entry["type"] = "command";
    entry["command"] = *user;
    return entry;
}

void cleanUp(const std::string& dir, const InstallerHost& host) {
    InstallerFiles::removeItem(statusLineStashPath(dir, host));
    InstallerFiles::removeItem(UsageBridgeCache::path(dir, host.homeDir));
}

} // namespace

std::string chainedStatusLineCommand(std::string_view userCommand) {
    std::string quoted = "'";
    for (const char c : userCommand) quoted += c == '\'' ? std::string("'\"'\"'") : std::string(1, c);
    return std::string(chainedPrefix) + quoted + "'";
}

std::optional<std::string> userCommandInChainedLine(std::string_view command) {
    if (!command.starts_with(chainedPrefix)) return std::nullopt;
    std::string_view rest = command.substr(chainedPrefix.size());
    std::string user;
    while (!rest.empty()) {
        if (rest.front() == '\'') {
            const std::size_t close = rest.find('\'', 1);
            if (close == std::string_view::npos) return std::nullopt;
            user += rest.substr(1, close - 1);
            rest.remove_prefix(close + 1);
        } else if (rest.starts_with("\"'\"")) {
            user += '\'';
            rest.remove_prefix(3);
        } else {
            return std::nullopt;
        }
    }
    if (Text::isBlank(user)) return std::nullopt;
    return user;
}

OrderedJSON refreshInterval(const OrderedJSON* earlier) {
    if (earlier && earlier->is_number() && *earlier >= 1 && *earlier < 60) return *earlier;
    return 60;
}

std::string statusLineStashPath(const std::string& configDir, const InstallerHost& host) {
    return UsageBridgeCache::directory(host.homeDir) + "/" + std::string(stashPrefix) + UsageBridgeCache::key(configDir) + ".json";
}

std::vector<Failure> installStatusLine(const std::string& dir, const InstallerHost& host) {
    const Settings settings = readSettings(dir);
    if (settings.exists && (!settings.text || (!settings.text->empty() && !settings.document))) {
        return {{Failure::Kind::unparseable, dir}};
    }
    const OrderedJSON document = settings.document.value_or(OrderedJSON::object());
    const OrderedJSON* existing = statusLineOf(document);
    Stash stash = readStash(dir, host);
    if (stash.state == StashState::missing) {
        const OrderedJSON kept = !existing ? OrderedJSON(nullptr) : isOurs(existing) ? recoveredEntry(existing) : *existing;
        if (!writeStash(kept, dir, host)) return {{Failure::Kind::unwritable, dir}};
        stash = {kept.is_null() ? StashState::absent : StashState::stored, kept};
    }
    std::vector<Failure> result;
    const OrderedJSON* user = stash.state == StashState::stored && stash.value.is_object() ? &stash.value : nullptr;
    const std::optional<std::string> userCommand = commandOf(user);
    OrderedJSON entry = OrderedJSON::object();
    entry["type"] = "command";
    if (userCommand && !Text::isBlank(*userCommand)) {
        entry["command"] = chainedStatusLineCommand(*userCommand);
    } else {
        entry["command"] = plainStatusLineCommand;
        result.push_back({Failure::Kind::addedEmptyStatusLine, dir});
    }
    const auto earlierRefresh = user ? user->find("refreshInterval") : OrderedJSON::const_iterator();
    entry["refreshInterval"] = refreshInterval(user && earlierRefresh != user->end() ? &*earlierRefresh : nullptr);
    if (user && user->contains("padding")) entry["padding"] = (*user)["padding"];
    if (existing && *existing == entry) return result;
    const std::string base = settings.text && !settings.text->empty() ? *settings.text : std::string("{}\n");
    const std::optional<std::string> edited = JSONMinimalEditor::setTopLevelValue(base, "statusLine", entry);
    if (!edited || !InstallerFiles::writeText(dir + "/settings.json", *edited)) result.push_back({Failure::Kind::unwritable, dir});
    return result;
}

std::vector<Failure> uninstallStatusLine(const std::string& dir, const InstallerHost& host) {
    const Settings settings = readSettings(dir);
    if (!settings.exists || !settings.text || settings.text->empty()) {
        cleanUp(dir, host);
        return {};
    }
    if (!settings.document) return {{Failure::Kind::unparseable, dir}};
    const OrderedJSON* existing = statusLineOf(*settings.document);
    if (!isOurs(existing)) {
        cleanUp(dir, host);
        return {};
    }
    Stash stash = readStash(dir, host);
    if (stash.state == StashState::missing) {
        const OrderedJSON recovered = recoveredEntry(existing);
        if (!recovered.is_null()) stash = {StashState::stored, recovered};
    }
    const std::optional<std::string> edited = stash.state == StashState::stored
                                                  ? JSONMinimalEditor::setTopLevelValue(*settings.text, "statusLine", stash.value)
                                                  : JSONMinimalEditor::deleteTopLevelKey(*settings.text, "statusLine");
    if (!edited || !InstallerFiles::writeText(dir + "/settings.json", *edited)) return {{Failure::Kind::unwritable, dir}};
    cleanUp(dir, host);
    return {};
}

std::vector<Failure> installStatusLineBridge(const std::vector<std::string>& dirs, const InstallerHost& host) {
    std::vector<Failure> all;
    for (const std::string& dir : dirs) {
        for (Failure& failure : installStatusLine(dir, host)) all.push_back(std::move(failure));
    }
    return all;
}

std::vector<Failure> uninstallStatusLineBridge(const std::vector<std::string>& dirs, const InstallerHost& host) {
    std::vector<std::string> targets;
    std::set<std::string> seen;
    for (const std::string& dir : dirs) {
        if (seen.insert(Text::nfc(dir)).second) targets.push_back(Text::nfc(dir));
    }
    for (const std::string& dir : stashedStatusLineDirs(host)) {
        if (seen.insert(Text::nfc(dir)).second) targets.push_back(Text::nfc(dir));
    }
    std::vector<Failure> all;
    for (const std::string& dir : targets) {
        for (Failure& failure : uninstallStatusLine(dir, host)) all.push_back(std::move(failure));
    }
    return all;
}

std::vector<Failure> chainNewStatusLineDirs(const std::vector<std::string>& dirs, const InstallerHost& host) {
    std::vector<Failure> all;
    for (const std::string& dir : dirs) {
        if (InstallerFiles::exists(statusLineStashPath(dir, host))) continue;
        const Settings settings = readSettings(dir);
        if (settings.document && isOurs(statusLineOf(*settings.document))) continue;
        for (Failure& failure : installStatusLine(dir, host)) all.push_back(std::move(failure));
    }
    return all;
}

std::vector<std::string> dirsWithoutStatusLine(const std::vector<std::string>& dirs, const InstallerHost& host) {
    std::vector<std::string> listed;
    for (const std::string& dir : dirs) {
        const Settings settings = readSettings(dir);
        if (!settings.exists || !settings.text || settings.text->empty()) {
            listed.push_back(dir);
            continue;
        }
        if (!settings.document) continue;
        const OrderedJSON* entry = statusLineOf(*settings.document);
        const std::optional<std::string> command = commandOf(entry);
        if (!command || Text::isBlank(*command)) {
            listed.push_back(dir);
            continue;
        }
        if (!isOurs(entry)) continue;
        const Stash stash = readStash(dir, host);
        const std::optional<std::string> user = stash.state == StashState::stored ? commandOf(&stash.value) : std::nullopt;
        if (!user || Text::isBlank(*user)) listed.push_back(dir);
    }
    return listed;
}

std::vector<std::string> stashedStatusLineDirs(const InstallerHost& host) {
    const std::string folder = UsageBridgeCache::directory(host.homeDir);
    std::vector<std::string> dirs;
    for (const std::string& name : InstallerFiles::listNames(folder)) {
        if (!name.starts_with(stashPrefix) || !name.ends_with(".json")) continue;
        const std::optional<std::string> text = InstallerFiles::readText(folder + "/" + name);
        const std::optional<OrderedJSON> document = text ? parseJSONText(*text) : std::nullopt;
        if (!document) continue;
        const auto dir = document->find("dir");
        if (dir != document->end() && dir->is_string() && !dir->get<std::string>().empty()) dirs.push_back(dir->get<std::string>());
    }
    return dirs;
}

} // namespace torvel::ConfigInstaller
