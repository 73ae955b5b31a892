#pragma once

#include "TorvelCore/Session/HookEvent.h"
#include "TorvelCore/Session/SessionSnapshot.h"
#include "TorvelCore/Status/Engine/StatusEngine.h"
#include "TorvelCore/Status/Engine/StatusInput.h"

#include <gtest/gtest.h>

#include <string>

namespace torvel::testing {

inline const TimePoint engineEpoch = timePointFromSecondsSince1970(1'738'314'300);

// One card and an engine whose clock reads `now`, which the test advances.
struct StatusEngineFixture {
    TimePoint now = engineEpoch;
    TorvelClock clock{[this] { return now; }};
    StatusEngine engine{clock, StatusConstants::standard()};
    SessionSnapshot card{engineEpoch, clock};

    StatusEngineFixture() = default;
    StatusEngineFixture(const StatusEngineFixture&) = delete;
    StatusEngineFixture& operator=(const StatusEngineFixture&) = delete;

    void advance(double seconds) { now = addingSeconds(now, seconds); }
    TimePoint later(double seconds) const { return addingSeconds(now, seconds); }

    StatusEngine::Effects apply(StatusInput input) { return engine.apply(input, card); }
    // A hook payload of the main agent of session "s1" unless `fields` says otherwise.
    StatusEngine::Effects hook(const std::string& eventName, JSON fields = JSON::object());
};

// The event that the payload bytes of `fields` plus the event name parse to.
inline HookEvent hookEvent(const std::string& eventName, JSON fields = JSON::object()) {
    fields["hook_event_name"] = eventName;
    if (!fields.contains("session_id")) fields["session_id"] = "s1";
    std::optional<HookEvent> event = HookEvent::make(fields.dump());
    if (!event) {
        ADD_FAILURE() << "hook payload did not parse: " << fields.dump();
        event = HookEvent::make(R"({"hook_event_name":"Unparsed"})");
    }
    return *event;
}

inline StatusEngine::Effects StatusEngineFixture::hook(const std::string& eventName, JSON fields) {
    return apply(StatusInput::hook(hookEvent(eventName, std::move(fields))));
}

inline OpenPrompt prompt(std::string id, PromptKind kind, PromptOrigin origin, TimePoint openedAt = engineEpoch) {
    return OpenPrompt{std::move(id), kind, origin, openedAt};
}

inline FailureInfo failureAt(TimePoint at, std::string reason = "overloaded") {
    return FailureInfo{std::move(reason), std::nullopt, at};
}

} // namespace torvel::testing
