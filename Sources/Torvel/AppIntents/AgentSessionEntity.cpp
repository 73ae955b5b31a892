/*
 * Turns a feed row, or an id whose session is gone, into the value scripts receive, and that value
 * into a variant map. Both factories fill the title, so each map they lead to has one.
 */
#include "Torvel/AppIntents/AgentSessionEntity.h"

#include "TorvelCore/Intents/IntentCountsAnswer.h"
#include "TorvelCore/Support/ISO8601.h"

namespace torvel {

namespace {

QString qText(const std::string& text) { return QString::fromStdString(text); }

} // namespace

AgentSessionEntity AgentSessionEntity::from(const IntentFeed::Row& row, const IntentStrings& strings) {
    AgentSessionEntity entity;
    entity.id = row.entityID;
    entity.agent = row.agent;
    entity.state = row.state;
    entity.since = row.since;
    entity.name = row.name;
    entity.folder = row.folder;
    // An unnamed session is titled by its agent, while name itself stays empty.
    entity.titleText = row.name ? *row.name : row.agent;
    entity.subtitleText = IntentCountsAnswer::stateWord(row.state, strings);
    return entity;
}

// State, time, name, folder and subtitle stay unset, so the map holds only id, an empty agent,
// isEnded and the title.
AgentSessionEntity AgentSessionEntity::ended(const std::string& id, const IntentStrings& strings) {
    AgentSessionEntity entity;
    entity.id = id;
    entity.isEnded = true;
    entity.titleText = strings["intents_session_ended"];
    return entity;
}

QVariantMap AgentSessionEntity::toVariantMap() const {
    QVariantMap map{{"id", qText(id)}, {"agent", qText(agent)}, {"isEnded", isEnded}, {"title", qText(titleText)}};
    if (state) map.insert("state", qText(std::string(rawValue(*state))));
    if (since) map.insert("since", qText(ISO8601::format(*since)));
    if (name) map.insert("name", qText(*name));
    if (folder) map.insert("folder", qText(*folder));
    if (subtitleText) map.insert("subtitle", qText(*subtitleText));
    return map;
}

} // namespace torvel
