#include "Torvel/SettingsUI/Mascots/CreatureRulesSectionModel.h"

#include "Torvel/Creatures/CreatureCastFace.h"
#include "Torvel/L10n/L10n.h"
#include "Torvel/SettingsUI/Mascots/FolderChooser.h"
#include "TorvelCore/Creatures/Casting/CreatureCast.h"
#include "TorvelCore/Creatures/Casting/CreatureProjectKeys.h"
#include "TorvelCore/Creatures/Casting/CreatureRuleEditing.h"
#include "TorvelCore/Support/PathString.h"

#include <QCollator>
#include <QPointer>

namespace torvel {

namespace {

QString qt(const std::string& text) { return QString::fromStdString(text); }

const char* scopeSymbol(CreatureRuleScope scope) {
    switch (scope) {
    case CreatureRuleScope::session: return "pin";
    case CreatureRuleScope::pane: return "rectangle.split.2x1";
    case CreatureRuleScope::project: return "folder";
    case CreatureRuleScope::cli: return "terminal";
    }
    return "pin";
}

const char* scopeKey(CreatureRuleScope scope) {
    switch (scope) {
    case CreatureRuleScope::session: return "creature_scope_session";
    case CreatureRuleScope::pane: return "creature_scope_pane";
    case CreatureRuleScope::project: return "creature_scope_project";
    case CreatureRuleScope::cli: return "creature_scope_cli";
    }
    return "creature_scope_session";
}

const char* assignmentKey(CreatureRuleAssignment assignment) {
    switch (assignment) {
    case CreatureRuleAssignment::fixed: return "creature_assignment_fixed";
    case CreatureRuleAssignment::rotate: return "creature_assignment_rotate";
    case CreatureRuleAssignment::hash: return "creature_assignment_hash";
    }
    return "creature_assignment_fixed";
}

} // namespace

CreatureRulesSectionModel::CreatureRulesSectionModel(Host given, QObject* parent) : QObject(parent), host(std::move(given)) {
    if (!host.now) host.now = [] { return WallClock::now(); };
    if (host.face) {
        connect(host.face, &CreatureCastFace::seatRevisionChanged, this, &CreatureRulesSectionModel::bump);
        connect(host.face, &CreatureCastFace::recentProjectsRevisionChanged, this, &CreatureRulesSectionModel::bump);
    }
    if (host.l10n) connect(host.l10n, &L10n::languageChanged, this, &CreatureRulesSectionModel::bump);
    if (host.followSessions) host.followSessions(this, [this] { bump(); });
}

void CreatureRulesSectionModel::bump() {
    ++revisionValue;
    Q_EMIT changed();
}

std::string CreatureRulesSectionModel::language() const {
    return host.l10n ? host.l10n->currentEffectiveLanguage() : std::string(L10n::english);
}

std::string CreatureRulesSectionModel::lookup(std::string_view key) const { return L10n::text(key, language()); }

QString CreatureRulesSectionModel::text(const QString& key) const { return qt(lookup(key.toStdString())); }

QString CreatureRulesSectionModel::title() const { return text(QStringLiteral("creature_rules_section")); }
QString CreatureRulesSectionModel::emptyText() const { return text(QStringLiteral("creature_rules_empty")); }
bool CreatureRulesSectionModel::empty() const { return host.cast->rules().empty(); }

std::string CreatureRulesSectionModel::sourceLabel(const std::string& source) const {
    if (source == "claude-app") return lookup("claude_app_source");
    return SessionSnapshot::sourceDisplayLabel(source);
}

std::string CreatureRulesSectionModel::collectionTitle(const std::string& collectionID) const {
    std::string key = "collection_" + collectionID;
    std::replace(key.begin(), key.end(), '-', '_');
    const std::string title = lookup(key);
    return title == key ? collectionID : title;
}

std::string CreatureRulesSectionModel::ruleTitle(const CreatureRule& rule) const {
    switch (rule.scope) {
    case CreatureRuleScope::session: {
        const auto* sessions = host.sessions ? host.sessions() : nullptr;
        if (sessions) {
            if (const auto found = sessions->find(rule.target); found != sessions->end()) {
                const auto names = host.paneNames ? host.paneNames() : std::map<std::string, std::string>{};
                const auto pane = names.find(rule.target);
                return found->second
                    .resolvedCardTitle(pane == names.end() ? std::nullopt : std::optional<std::string_view>(pane->second))
                    .title;
            }
        }
        return lookup("creature_scope_session");
    }
    case CreatureRuleScope::pane: return rule.target;
    case CreatureRuleScope::project: return PathString::lastPathComponent(rule.target);
    case CreatureRuleScope::cli: return sourceLabel(rule.target);
    }
    return rule.target;
}

QVariantList CreatureRulesSectionModel::speciesOptions() const {
    QVariantList options;
    for (const CreatureCollectionSpec& collection : CreatureCast::builtInCollections()) {
        for (const SpeciesSpec& species : collection.species) {
            options.append(QVariantMap{{"value", qt(species.id)}, {"label", qt(species.name)}, {"group", qt(collectionTitle(collection.id))}});
        }
    }
    options.append(QVariantMap{{"value", QStringLiteral("zovuv-classic")}, {"label", QStringLiteral("Rivad")}, {"group", QString()}});
    options.append(QVariantMap{
        {"value", QStringLiteral("zovuv-starlight")}, {"label", text(QStringLiteral("collection_zovuv_starlight"))}, {"group", QString()}});
    return options;
}

QVariantList CreatureRulesSectionModel::poolOptions() const {
    QString active = text(QStringLiteral("creature_pool_active"));
    if (const auto& compat = host.cast->activePoolCompatID()) active += QStringLiteral(" · ") + qt(collectionTitle(*compat));
    QVariantList options{QVariantMap{{"value", QStringLiteral("active")}, {"label", active}}};
    for (const CreatureCollectionSpec& collection : CreatureCast::builtInCollections()) {
        if (collection.species.empty()) continue;
        options.append(QVariantMap{{"value", qt(collection.id)}, {"label", qt(collectionTitle(collection.id))}});
    }
    options.append(QVariantMap{{"value", QStringLiteral("menagerie")}, {"label", text(QStringLiteral("collection_menagerie"))}});
    options.append(QVariantMap{{"value", QStringLiteral("zovuv-classic")}, {"label", text(QStringLiteral("collection_zovuv_classic"))}});
    options.append(QVariantMap{{"value", QStringLiteral("zovuv-starlight")}, {"label", text(QStringLiteral("collection_zovuv_starlight"))}});
    return options;
}

QVariantList CreatureRulesSectionModel::rows() const {
    QVariantList list;
    const QVariantList species = speciesOptions();
    const QVariantList pools = poolOptions();
    for (const auto& [id, rule] : CreatureRuleEditing::sortedRules(host.cast->rules())) {
        QVariantList assignments;
        for (const CreatureRuleAssignment each : CreatureRuleEditing::assignmentOptions(rule)) {
            assignments.append(QVariantMap{{"value", qt(std::string(CreatureRuleAssignments::rawValue(each)))},
                                           {"label", qt(lookup(assignmentKey(each)))}});
        }
        list.append(QVariantMap{
            {"id", qt(id)},
            {"scope", qt(std::string(CreatureRuleScopes::rawValue(rule.scope)))},
            {"symbol", QString::fromLatin1(scopeSymbol(rule.scope))},
            {"scopeName", qt(lookup(scopeKey(rule.scope)))},
            {"title", qt(ruleTitle(rule))},
            {"tooltip", qt(rule.target)},
            {"assignment", qt(std::string(CreatureRuleAssignments::rawValue(rule.assignment)))},
            {"assignmentOptions", assignments},
            {"picksSpecies", rule.assignment == CreatureRuleAssignment::fixed},
            {"species", qt(rule.speciesID.value_or(""))},
            {"speciesOptions", species},
            {"pool", qt(rule.pool.value_or("active"))},
            {"poolOptions", pools},
        });
    }
    return list;
}

QVariantList CreatureRulesSectionModel::cliTools() const {
    static const std::vector<CreatureRuleEditing::CLITool> tools = [this] {
        // Built once a run: sources added later appear after a restart.
        return CreatureRuleEditing::cliTools(SessionSnapshot::supportedSources(),
                                             host.customSources ? host.customSources() : SessionSnapshot::loadCustomSources(),
                                             [](const std::string& source) {
                                                 return source == "claude-app" ? std::string() : SessionSnapshot::sourceDisplayLabel(source);
                                             });
    }();
    QVariantList list;
    for (const auto& tool : tools) {
        // The desktop app's entry reads in the language of the moment.
        const std::string label = tool.source == "claude-app" ? lookup("claude_app_source") : tool.label;
        list.append(QVariantMap{{"source", qt(tool.source)}, {"label", qt(label)}});
    }
    return list;
}

QVariantList CreatureRulesSectionModel::offeredProjects() const {
    std::set<std::string> live;
    if (const auto* sessions = host.sessions ? host.sessions() : nullptr) {
        for (const auto& [id, snapshot] : *sessions)
            if (auto key = CreatureProjectKeys::creatureProjectKey(snapshot)) live.insert(std::move(*key));
    }
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    const auto keys = CreatureRuleEditing::offeredProjects(host.cast->rules(), host.cast->recentProjectKeys(), live,
                                                           [&collator](const std::string& a, const std::string& b) {
                                                               return collator.compare(qt(a), qt(b));
                                                           });
    QVariantList list;
    for (const std::string& key : keys) list.append(QVariantMap{{"key", qt(key)}, {"label", qt(PathString::lastPathComponent(key))}});
    return list;
}

const CreatureRule* CreatureRulesSectionModel::findRule(const QString& ruleID) const {
    for (const CreatureRule& rule : host.cast->rules())
        if (qt(CreatureRuleEditing::ruleID(rule)) == ruleID) return &rule;
    return nullptr;
}

void CreatureRulesSectionModel::chooseAssignment(const QString& ruleID, const QString& assignment) {
    const CreatureRule* rule = findRule(ruleID);
    const auto chosen = CreatureRuleAssignments::fromRaw(assignment.toStdString());
    if (!rule || !chosen) return;
    host.cast->setRule(
        CreatureRuleEditing::withAssignment(*rule, *chosen, CreatureRuleEditing::defaultSpeciesID(*host.cast), host.now()));
}

void CreatureRulesSectionModel::chooseSpecies(const QString& ruleID, const QString& speciesID) {
    const CreatureRule* rule = findRule(ruleID);
    if (!rule || speciesID.isEmpty()) return;
    host.cast->setRule(CreatureRuleEditing::withSpecies(*rule, speciesID.toStdString(), host.now()));
}

void CreatureRulesSectionModel::choosePool(const QString& ruleID, const QString& pool) {
    const CreatureRule* rule = findRule(ruleID);
    if (!rule || pool.isEmpty()) return;
    host.cast->setRule(CreatureRuleEditing::withPool(*rule, pool.toStdString(), host.now()));
}

void CreatureRulesSectionModel::remove(const QString& ruleID) {
    const CreatureRule* rule = findRule(ruleID);
    if (!rule) return;
    const CreatureRuleScope scope = rule->scope;
    const std::string target = rule->target;
    host.cast->removeRule(scope, target);
}

void CreatureRulesSectionModel::addCLI(const QString& source) {
    CreatureRuleEditing::add(*host.cast, CreatureRuleScope::cli, source.toStdString(), host.now());
}

void CreatureRulesSectionModel::addProject(const QString& key) {
    CreatureRuleEditing::add(*host.cast, CreatureRuleScope::project, key.toStdString(), host.now());
}

void CreatureRulesSectionModel::addOtherFolder(QWindow* over) {
    if (!host.folders) return;
    const QPointer<CreatureRulesSectionModel> self(this);
    host.folders->choose(lookup("creature_rule_add"), over, [self](std::optional<std::string> folder) {
        if (!self || !folder) return;
        if (const auto key = CreatureProjectKeys::normalizedProjectPathUncached(*folder)) self->addProject(QString::fromStdString(*key));
    });
}

} // namespace torvel
