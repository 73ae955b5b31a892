#pragma once

#include "Torvel/Store/StoreTopic.h"

#include <map>
#include <optional>
#include <string>

namespace torvel {

// The store's ask card name (Store/Asks/AppState+QuestionBarName.cpp): the name the approval and
// question cards show for a session.
class AppStateQuestionBarName : public StoreTopic<AppStateQuestionBarName> {
public:
    std::optional<std::string> questionBarName(const std::string& forSession) const;
    // The herdr pane name remembered per card; the herdr roster writes it.
    const std::map<std::string, std::string>& sessionPaneNames() const { return paneNames; }
    void setSessionPaneNames(std::map<std::string, std::string> names);

private:
    std::map<std::string, std::string> paneNames;
};

} // namespace torvel
