/*
 * Answers the ask book's time-limited questions through one shared age test, so refusals and a
 * held breaker lapse by themselves without being erased.
 */
#include "Torvel/Usage/UsageAskBook.h"

#include <QUuid>

namespace torvel {

namespace {

// A negative age, as after the clock is set back, counts as lapsed, so a stamp in the future
// cannot hold asks back.
bool withinRecheck(TimePoint since, TimePoint now) {
    const double age = secondsBetween(since, now);
    return age >= 0 && age < UsageAskBook::recheckAfter;
}

} // namespace

UsageAskBook UsageAskBook::fresh() {
    UsageAskBook book;
    book.generation = newGeneration();
    return book;
}

std::string UsageAskBook::newGeneration() { return QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString(); }

bool UsageAskBook::isRefused(const std::string& folder, const std::optional<std::string>& account, TimePoint now) const {
    const auto found = refused.find(folder);
    return found != refused.end() && found->second.account == account && withinRecheck(found->second.at, now);
}

bool UsageAskBook::claudeCircuitBroken(TimePoint now) const {
    return breakerExecutable && breakerCheckedAt && withinRecheck(*breakerCheckedAt, now);
}

} // namespace torvel
