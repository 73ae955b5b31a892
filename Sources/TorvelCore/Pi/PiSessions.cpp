/*
 * Finds the session file that belongs to a card and reads the model last named near its end.
 * sessionFile checks the card id, turns the working folder into a folder name with
 * sessionFolderName and searches that folder's entries; its result is a path that readModel can
 * take. Nothing is kept between calls.
 */
#include "TorvelCore/Pi/PiSessions.h"

#include "TorvelCore/Support/JSON.h"
#include "TorvelCore/Support/JSONNonEmptyText.h"
#include "TorvelCore/Transcripts/AgentTranscripts.h"
#include "TorvelCore/Transcripts/SessionFileSearch.h"

namespace torvel::PiSessions {

// "/home/me/app" becomes "--home-me-app--".
std::string sessionFolderName(const std::string& cwd) {
    std::string name = cwd;
    // Only one leading separator is dropped; a second one would become "-".
    if (!name.empty() && (name.front() == '/' || name.front() == '\\')) name.erase(0, 1);
    for (char& c : name) {
        if (c == '/' || c == '\\' || c == ':') c = '-';
    }
    return "--" + name + "--";
}

std::optional<std::string> sessionFile(const std::string& cardId, const std::optional<std::string>& cwd,
                                       const std::string& agentFolder) {
    if (!cwd || !cardId.starts_with(cardIdPrefix)) return std::nullopt;
    const std::string id = cardId.substr(cardIdPrefix.size());
    // A bare prefix carries no id, and "_.jsonl" would then be the ending searched for.
    if (id.empty()) return std::nullopt;
    const std::string folder = agentFolder + "/sessions/" + sessionFolderName(*cwd);
    const std::optional<std::vector<std::string>> names = SessionFileSearch::entryNames(folder);
    if (!names) return std::nullopt;
    // Pi names the card by its session id; an older Pi, by the file's name.
    const std::string named = "_" + id + ".jsonl";
    // The first match in listing order wins. For "pi-abc", both "5_abc.jsonl" and "abc.jsonl"
    // match, and an entry without a modification date is passed over.
    for (const std::string& name : *names) {
        if ((name.ends_with(named) || name == id + ".jsonl") && SessionFileSearch::modificationDate(folder + "/" + name)) {
            return folder + "/" + name;
        }
    }
    return std::nullopt;
}

std::optional<std::string> readModel(const std::string& path) {
    std::optional<std::string> model;
    // Later lines overwrite earlier ones, so the last model named wins. A line with a missing or
    // empty model leaves the previous value in place.
    for (const JSON& line : AgentTranscripts::tailObjectLines(path)) {
        const std::optional<std::string> type = JSONReading::string(line, "type");
        if (type == "model_change") {
            if (std::optional<std::string> id = JSONReading::nonEmptyText(line, "modelId")) model = std::move(id);
        } else if (type == "message") {
            const JSON* message = JSONReading::member(line, "message");
            if (!message || !message->is_object() || JSONReading::string(*message, "role") != "assistant") continue;
            if (std::optional<std::string> id = JSONReading::nonEmptyText(*message, "model")) model = std::move(id);
        }
    }
    return model;
}

} // namespace torvel::PiSessions
