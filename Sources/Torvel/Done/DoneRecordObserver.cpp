#include "Torvel/Done/DoneRecordObserver.h"

#include "Torvel/Shell/StandInLog.h"

namespace torvel {

DoneRecordObserver DoneRecordObserver::standIn() {
    return DoneRecordObserver{[](DoneRecordLog&, const Sessions&, TimePoint) {
        logStandInOnce("done record observation");
    }};
}

} // namespace torvel
