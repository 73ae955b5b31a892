#pragma once

#include "TorvelCore/Status/Done/DoneRecordLog.h"
#include "TorvelCore/Status/Driver/StatusDriverLogCategory.h"
#include "TorvelCore/Support/Time.h"

#include <string>

namespace torvel {

class StoreCards;

// What the manual done needs of the store.
class ManualDoneHost {
public:
    virtual ~ManualDoneHost() = default;

    virtual StoreCards& cards() = 0;
    // The engine's done toggle on the card; false when nothing changed.
    virtual bool toggleCardDone(const std::string& sessionId) = 0;
    virtual void recordDoneGesture(DoneRecordLog::Kind kind, const std::string& sessionId) = 0;
    virtual void driverLog(const std::string& text, StatusDriverLogCategory category) = 0;
    virtual void refreshDerivedState(TimePoint now) = 0;
    virtual void scheduleSave() = 0;
};

} // namespace torvel
