#include "Torvel/Remote/RemoteHost.h"

#include "TorvelCore/Text/Text.h"

#include <climits>

namespace torvel {

namespace {

constexpr const char* idKey = "id";
constexpr const char* nameKey = "name";
constexpr const char* hostKey = "host";
constexpr const char* userKey = "user";
constexpr const char* portKey = "port";
constexpr const char* identityFileKey = "identityFile";
constexpr const char* autoConnectKey = "autoConnect";
constexpr const char* authSocketKey = "authSocket";
constexpr const char* cwdFilterKey = "cwdFilter";

bool isAbsent(const JSON& object, const char* key) {
    const JSON* value = JSONReading::member(object, key);
    return value == nullptr || value->is_null();
}

// An optional text key: absent or null reads as "", any other type is a decoding error.
std::optional<std::string> optionalText(const JSON& object, const char* key) {
    if (isAbsent(object, key)) return std::string();
    return JSONReading::string(object, key);
}

} // namespace

std::string RemoteHost::sshTarget() const {
    const std::string trimmedUser = Text::trimmed(user);
    const std::string trimmedHost = Text::trimmed(host);
    if (trimmedUser.empty()) return trimmedHost;
    return trimmedUser + "@" + trimmedHost;
}

bool RemoteHost::hasUsableSSHTarget() const {
    const std::string target = sshTarget();
    return !target.empty() && target.front() != '-';
}

JSON RemoteHost::toJSON() const {
    JSON object = JSON::object();
    object[idKey] = id;
    object[nameKey] = name;
    object[hostKey] = host;
    object[userKey] = user;
    if (port) object[portKey] = *port;
    object[identityFileKey] = identityFile;
    object[autoConnectKey] = autoConnect;
    object[authSocketKey] = authSocket;
    object[cwdFilterKey] = cwdFilter;
    return object;
}

std::optional<RemoteHost> RemoteHost::fromJSON(const JSON& object) {
    if (!object.is_object()) return std::nullopt;
    auto id = JSONReading::string(object, idKey);
    auto name = JSONReading::string(object, nameKey);
    auto host = JSONReading::string(object, hostKey);
    auto user = JSONReading::string(object, userKey);
    auto identityFile = JSONReading::string(object, identityFileKey);
    auto autoConnect = JSONReading::boolean(object, autoConnectKey);
    auto authSocket = optionalText(object, authSocketKey);
    auto cwdFilter = optionalText(object, cwdFilterKey);
    if (!id || !name || !host || !user || !identityFile || !autoConnect || !authSocket || !cwdFilter) {
        return std::nullopt;
    }

    std::optional<int> port;
    if (!isAbsent(object, portKey)) {
        // A port that is not a whole number, or does not fit, must not silently become "no port".
        const auto value = JSONReading::integer(object, portKey);
        if (!value || *value < INT_MIN || *value > INT_MAX) return std::nullopt;
        port = static_cast<int>(*value);
    }

    RemoteHost record;
    record.id = std::move(*id);
    record.name = std::move(*name);
    record.host = std::move(*host);
    record.user = std::move(*user);
    record.port = port;
    record.identityFile = std::move(*identityFile);
    record.autoConnect = *autoConnect;
    record.authSocket = std::move(*authSocket);
    record.cwdFilter = std::move(*cwdFilter);
    return record;
}

} // namespace torvel
