#pragma once

#include "Torvel/AppIntents/IntentFeed.h"
#include "Torvel/AppIntents/IntentStrings.h"
#include "TorvelCore/Intents/IntentSessionState.h"
#include "TorvelCore/Support/Time.h"

#include <QVariantMap>

#include <optional>
#include <string>

namespace torvel {

// One session as scripts see it: what the feed row gives, or a placeholder for an id whose
// session has left the feed.
struct AgentSessionEntity {
    std::string id;
    std::string agent;
    std::optional<IntentSessionState> state;
    std::optional<TimePoint> since;
    std::optional<std::string> name;
    std::optional<std::string> folder;
    bool isEnded = false;
    std::string titleText;
    std::optional<std::string> subtitleText;

    static AgentSessionEntity from(const IntentFeed::Row& row, const IntentStrings& strings);
    static AgentSessionEntity ended(const std::string& id, const IntentStrings& strings);

    // The D-Bus form, a{sv}: "id", "agent", "isEnded", "title", and, when present, "state" (the
    // raw value), "since" (ISO 8601, UTC), "name", "folder" and "subtitle".
    QVariantMap toVariantMap() const;

    bool operator==(const AgentSessionEntity&) const = default;
};

} // namespace torvel
