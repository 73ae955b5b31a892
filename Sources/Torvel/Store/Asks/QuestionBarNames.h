#pragma once

#include <map>
#include <optional>
#include <string>

namespace torvel {

class StoreCards;

// The name the approval and question cards show for a session, with the herdr pane names it
// remembers per card; it reads only the cards.
class QuestionBarNames {
public:
    explicit QuestionBarNames(StoreCards& cards) : cards(cards) {}

    std::optional<std::string> questionBarName(const std::string& forSession) const;
    // The herdr pane name remembered per card; the herdr roster writes it.
    const std::map<std::string, std::string>& sessionPaneNames() const { return paneNames; }
    void setSessionPaneNames(std::map<std::string, std::string> names);

private:
    StoreCards& cards;
    std::map<std::string, std::string> paneNames;
};

} // namespace torvel
