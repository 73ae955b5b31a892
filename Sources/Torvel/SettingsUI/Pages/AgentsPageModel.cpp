/*
 * Keeps the Agents page's rows in step with which agents are on this computer and whether their
 * hooks are installed. Presence decides the list a row stands in; appeared reads it again and
 * rebuilds the rows only when it differs. Install states come from a walk that reports back
 * through a callback, and applyStatuses writes them into the existing rows. The constructor fills
 * in the stored snapshot first, so the rows have states to show before a walk has finished.
 */
#include "Torvel/SettingsUI/Pages/AgentsPageModel.h"

#include "Torvel/L10n/L10n.h"
#include <QPointer>
#include "TorvelCore/Installer/ConfigInstaller+Plugins.h"
#include "TorvelCore/SettingsUI/CLIStatusWalk.h"

namespace torvel {

AgentsPageModel::AgentsPageModel(CLIStatusRowModel::Services services, QObject* parent)
    : QObject(parent), services(std::move(services)) {
    const InstallerHost host = this->services.writes.host();
    // Statuses and presence have to be in place before rebuildRows, which reads both.
    if (host.defaults) statuses = CLIStatusWalk::storedSnapshot(*host.defaults);
    presence = AgentsPresence::read(host);
    rebuildRows();
    if (this->services.l10n) connect(this->services.l10n, &L10n::languageChanged, this, &AgentsPageModel::rowsChanged);
}

std::string AgentsPageModel::localized(std::string_view key) const {
    return services.l10n ? (*services.l10n)[key] : std::string(key);
}

QString AgentsPageModel::claudeSectionTitle() const {
    return presence.claudeCode ? QString::fromStdString(presence.claudeCode->name) : QString();
}

QString AgentsPageModel::notOnThisComputerTitle() const {
    return QString::fromStdString(L10n::format(localized("agents_not_on_this_mac"), {std::to_string(notOnThisComputerCount())}));
}

namespace {

// The list carries plain pointers for the view; the rows stay owned by the page, their parent.
QVariantList listed(const QList<QObject*>& rows) {
    QVariantList list;
    for (QObject* row : rows) list.append(QVariant::fromValue(row));
    return list;
}

} // namespace

QVariantList AgentsPageModel::detectedRowList() const { return listed(detected); }
QVariantList AgentsPageModel::absentRowList() const { return listed(absent); }

QString AgentsPageModel::cliStatusTitle() const { return QString::fromStdString(localized("cli_status")); }

CLIStatusRowModel* AgentsPageModel::row(const std::string& source) const {
    if (claude && claude->source().toStdString() == source) return claude;
    for (const QList<QObject*>* rows : {&detected, &absent})
        for (QObject* object : *rows) {
            // The cast holds because both lists are filled only by cliRow and openCodeRow.
            auto* candidate = static_cast<CLIStatusRowModel*>(object);
            if (candidate->source().toStdString() == source) return candidate;
        }
    return nullptr;
}

CLIStatusRowModel* AgentsPageModel::cliRow(const CLIConfig& cli, bool exists) {
    const std::string home = services.writes.host().homeDir;
    CLIStatusRowModel::Inputs inputs{
        .name = cli.name,
        .source = cli.source,
        .configPath = cli.displayPath(),
        .fullPath = cli.fullPath(home),
        .installed = statuses.contains(cli.source) && statuses.at(cli.source),
        .exists = exists,
        .removableHooks = std::nullopt,
    };
    // Only Claude's row carries this value. No entry leaves it empty, which is distinct from a
    // walk that reported false.
    if (cli.source == "claude") {
        const auto removable = statuses.find(std::string(CLIStatusWalk::removableHooksKey));
        if (removable != statuses.end()) inputs.removableHooks = removable->second;
    }
    return new CLIStatusRowModel(std::move(inputs), services, [this] { refreshCLIStatuses(true); }, this);
}

// OpenCode has no CLIConfig in the presence lists, so its fields are written out here.
CLIStatusRowModel* AgentsPageModel::openCodeRow(bool exists) {
    CLIStatusRowModel::Inputs inputs{
        .name = "OpenCode",
        .source = "opencode",
        .configPath = "~/.config/opencode/plugins/torvel.js",
        .fullPath = ConfigInstaller::opencodePluginPath(services.writes.host()),
        .installed = statuses.contains("opencode") && statuses.at("opencode"),
        .exists = exists,
        .removableHooks = std::nullopt,
    };
    return new CLIStatusRowModel(std::move(inputs), services, [this] { refreshCLIStatuses(true); }, this);
}

void AgentsPageModel::rebuildRows() {
    // deleteLater keeps the old rows alive until control returns to the event loop, by which time
    // rowsChanged has announced the new ones. Deleting them at once could pull a row from under a
    // view or a call still using it.
    if (claude) claude->deleteLater();
    for (QObject* old : detected) old->deleteLater();
    for (QObject* old : absent) old->deleteLater();
    claude = nullptr;
    detected.clear();
    absent.clear();
    if (presence.claudeCode) {
        const auto present = presence.presence.find("claude");
        claude = cliRow(*presence.claudeCode, present != presence.presence.end() && present->second);
    }
    for (const CLIConfig& cli : presence.detected) detected.append(cliRow(cli, true));
    // OpenCode gets exactly one row, last in whichever list it belongs to.
    if (presence.ocExists) detected.append(openCodeRow(true));
    for (const CLIConfig& cli : presence.absent) absent.append(cliRow(cli, false));
    if (!presence.ocExists) absent.append(openCodeRow(false));
    Q_EMIT rowsChanged();
}

void AgentsPageModel::appeared() {
    const AgentsPresence now = AgentsPresence::read(services.writes.host());
    // Flattens presence into source and flag pairs, adding OpenCode, which is kept apart. If codex
    // goes from false to true, one pair differs and the rows are rebuilt.
    const auto sources = [](const AgentsPresence& read) {
        std::vector<std::pair<std::string, bool>> listed(read.presence.begin(), read.presence.end());
        listed.emplace_back("opencode", read.ocExists);
        return listed;
    };
    const bool same = sources(now) == sources(presence);
    presence = now;
    // Rows keep their state while the same agents stand where they stood.
    if (!same) rebuildRows();
    // Walked even when the rows are kept, since hooks can change while the same agents stay
    // present.
    refreshCLIStatuses(false);
}

void AgentsPageModel::refreshCLIStatuses(bool afterAChange) {
    // The guarded pointer covers a walk that ends after the page is gone; its result is then
    // dropped.
    services.writes.walkStatuses(afterAChange, [page = QPointer<AgentsPageModel>(this)](CLIStatusWalk::StatusMap walked) {
        if (!page) return;
        page->statuses = std::move(walked);
        page->applyStatuses();
    });
}

// Updates rows in place. A source absent from the new map turns to not installed, so the old state
// does not linger.
void AgentsPageModel::applyStatuses() {
    const auto installed = [this](const std::string& source) {
        const auto found = statuses.find(source);
        return found != statuses.end() && found->second;
    };
    std::vector<CLIStatusRowModel*> rows;
    if (claude) rows.push_back(claude);
    for (const QList<QObject*>* list : {&detected, &absent})
        for (QObject* object : *list) rows.push_back(static_cast<CLIStatusRowModel*>(object));
    for (CLIStatusRowModel* shown : rows) {
        const std::string source = shown->source().toStdString();
        shown->setInstalled(installed(source));
        if (source == "claude") {
            const auto removable = statuses.find(std::string(CLIStatusWalk::removableHooksKey));
            shown->setRemovableHooks(removable == statuses.end() ? std::nullopt : std::optional<bool>(removable->second));
        }
    }
    Q_EMIT statusesChanged();
}

} // namespace torvel
