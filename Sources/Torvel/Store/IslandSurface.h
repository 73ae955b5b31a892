#pragma once

#include <optional>
#include <string>

namespace torvel {

// What the island shows: the closed island, the open session list, or the open panel given over to
// one card (an approval, a question or a completion) of one session. A plain value; the rules that
// choose it live in the store and the views.
class IslandSurface {
public:
    enum class Kind { approvalCard, questionCard, completionCard, collapsed, sessionList };

    static IslandSurface approvalCard(std::string sessionId) { return {Kind::approvalCard, std::move(sessionId)}; }
    static IslandSurface questionCard(std::string sessionId) { return {Kind::questionCard, std::move(sessionId)}; }
    static IslandSurface completionCard(std::string sessionId) {
        return {Kind::completionCard, std::move(sessionId)};
    }
    static IslandSurface collapsed() { return {Kind::collapsed, {}}; }
    static IslandSurface sessionList() { return {Kind::sessionList, {}}; }

    Kind kind() const { return caseKind; }
    // The session of a card surface; none for the closed island and the session list.
    std::optional<std::string> sessionId() const {
        if (!isCard()) return std::nullopt;
        return cardSessionId;
    }

    bool isOpen() const { return caseKind != Kind::collapsed; }
    bool isCard() const {
        return caseKind == Kind::approvalCard || caseKind == Kind::questionCard || caseKind == Kind::completionCard;
    }

    bool operator==(const IslandSurface&) const = default;

private:
    IslandSurface(Kind kind, std::string sessionId) : caseKind(kind), cardSessionId(std::move(sessionId)) {}

    Kind caseKind;
    std::string cardSessionId;  // empty for the two cases without a session
};

} // namespace torvel
