#pragma once

#include "TorvelCore/Session/SessionSnapshot.h"
#include "TorvelCore/Status/Done/DoneRecordLog.h"
#include "TorvelCore/Support/Time.h"

#include <functional>
#include <map>
#include <string>

namespace torvel {

// Records in the private done record log the done decisions it sees in the cards. Until the
// done engine observes cards, the log keeps only the gestures the driver records.
struct DoneRecordObserver {
    using Sessions = std::map<std::string, SessionSnapshot>;

    std::function<void(DoneRecordLog& log, const Sessions& sessions, TimePoint at)> observe;

    static DoneRecordObserver standIn();
};

} // namespace torvel
