/*
 * Drives the event reducer over a plain map of cards and turns the side effects it returns into
 * text lines a test can compare. A test calls reduce with an event name and payload fields, then
 * looks at the returned lines and at the card, which changes in that same map. The engine and the
 * minted cards take their time from a clock that reads the fixture's now, so time stands still
 * until advance moves it.
 */
#pragma once

#include "TorvelCore/Session/HookEvent.h"
#include "TorvelCore/Session/HookEventReducer.h"
#include "TorvelCore/Session/SessionSnapshot.h"
#include "TorvelCore/Status/Engine/SideEffect.h"
#include "TorvelCore/Status/Engine/StatusEngine.h"
#include "Support/TemporaryHome.h"
#include "TorvelCoreTests/Status/Engine/StatusEngineFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace torvel::testing {

inline const TimePoint reducerEpoch = timePointFromSecondsSince1970(1'738'314'300);

// One readable line per effect, so a failing comparison shows the whole list.
inline std::string effectText(const SideEffect& effect) {
    // A kind without a branch here ends as "?", so a new effect needs its own line before a test
    // can tell it apart.
    if (auto* e = effect.as<SideEffect::PlaySound>()) return "playSound " + e->eventName;
    if (auto* e = effect.as<SideEffect::TryMonitorSession>()) return "tryMonitorSession " + e->sessionId;
    if (auto* e = effect.as<SideEffect::StopMonitor>()) return "stopMonitor " + e->sessionId;
    if (auto* e = effect.as<SideEffect::RemoveSession>()) return "removeSession " + e->sessionId;
    if (auto* e = effect.as<SideEffect::EnqueueCompletion>()) return "enqueueCompletion " + e->sessionId;
    if (auto* e = effect.as<SideEffect::SetActiveSession>()) return "setActiveSession " + e->sessionId.value_or("-");
    if (auto* e = effect.as<SideEffect::SniffTranscriptTail>()) return "sniffTranscriptTail " + e->sessionId;
    return "?";
}

inline std::vector<std::string> effectTexts(const std::vector<SideEffect>& effects) {
    std::vector<std::string> texts;
    for (const SideEffect& effect : effects) texts.push_back(effectText(effect));
    return texts;
}

using Lines = std::vector<std::string>;

// The store's cards, an engine on a clock the test advances, and a temporary home folder.
class ReducerTest : public ::testing::Test {
protected:
    TemporaryHome home;
    TimePoint now = reducerEpoch;
    // The clock reads now through this at each call. Members are built in the order written, so
    // now comes first, then the clock, then the engine that takes it.
    TorvelClock clock{[this] { return now; }};
    StatusEngine engine{clock, StatusConstants::standard()};
    std::map<std::string, SessionSnapshot> sessions;
    std::int64_t maxHistory = 20;

    void advance(double seconds) { now = addingSeconds(now, seconds); }

    Lines reduce(const std::string& eventName, JSON fields = JSON::object()) {
        return effectTexts(reduceEvent(sessions, hookEvent(eventName, std::move(fields)), maxHistory, engine));
    }

    // A card as the event door mints it, stored under `key`.
    SessionSnapshot& mint(const std::string& key = "s1") {
        sessions.insert_or_assign(key, SessionSnapshot(now, clock));
        return sessions.at(key);
    }

    // A missing key makes at() throw instead of quietly adding a blank card.
    SessionSnapshot& card(const std::string& key = "s1") { return sessions.at(key); }
};

} // namespace torvel::testing
