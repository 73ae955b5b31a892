#include "Torvel/Organization/PanelOrganization.h"

#include "Torvel/Shell/StandInLog.h"
#include "TorvelCore/Status/Done/SessionDoneSeal.h"

namespace torvel {

PanelOrganization PanelOrganization::standIn() {
    PanelOrganization organization;
    organization.refreshProjectAffinity = [] { logStandInOnce("panel project affinity"); };
    organization.invalidateProjectIdentity = [](const std::string&) { logStandInOnce("panel project identity"); };
    organization.doneSeal = [](const SessionSnapshot& session) { return sessionDoneSeal(session, session.gitFacts); };
    organization.pinnedSessionKeys = [] { return std::vector<std::string>(); };
    organization.pinKeys = [](const Sessions&) { return std::map<std::string, std::string>(); };
    organization.pinnedCardIds = [](const Sessions&, const std::set<std::string>&) {
        return std::vector<std::string>();
    };
    return organization;
}

} // namespace torvel
