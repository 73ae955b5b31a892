#include "Torvel/Herdr/HerdrWitness.h"

#include "Torvel/Platform/QtMainExecutor.h"

#include <QThreadPool>

namespace torvel {

HerdrWitness::Factory HerdrWitness::systemFactory(std::function<TimePoint()> clock) {
    return [clock = std::move(clock)](HerdrWitnessSubscriber::SocketPathProvider socketPath, EventSink onEvent,
                                      RosterSourceSink onRosterSource) {
        return HerdrWitnessSubscriber::make(std::move(socketPath), clock, StatusConstants::standard(),
                                            QtMainExecutor::shared(), std::move(onEvent), tickInterval, resyncInterval,
                                            std::move(onRosterSource));
    };
}

HerdrWitness::~HerdrWitness() {
    if (witnessSubscriber) stopOffMainThread(witnessSubscriber);
}

void HerdrWitness::startOffMainThread(const Subscriber& subscriber) {
    QThreadPool::globalInstance()->start([subscriber] { subscriber->start(); });
}

void HerdrWitness::stopOffMainThread(const Subscriber& subscriber) {
    QThreadPool::globalInstance()->start([subscriber] { subscriber->stop(); });
}

} // namespace torvel
