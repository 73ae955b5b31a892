/*
 * Drives one poll at a time. tick() takes the gate and decides whether to forget a process,
 * attach, wait for the tree to warm up, observe or detach. observe() reads the listed windows
 * under one shared time budget, merges the results with the state kept in windowStates, and trips
 * the fail-safe when an answer seems endless or nothing can be read. A trip detaches and lasts
 * until watching stops or the process changes. The guarded calls at the end check requests against
 * the allow-list and count them.
 */
#include "TorvelCore/ClaudeWindow/ClaudeWindowProbe.h"

#include "TorvelCore/Claudechat/SystemClaudechatStoreReader.h"
#include "TorvelCore/ClaudeWindow/ClaudeWindowAXContract.h"

#include <chrono>

namespace torvel {

namespace {

// The clock's starting point is arbitrary, so a value means something only against another from
// the same clock, as with deadline and pastDeadline().
double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

} // namespace

std::string ClaudeWindowProbe::rawValue(Trip trip) {
    switch (trip) {
    case Trip::continuousFiring: return "stop shown on one window for over 60 min";
    case Trip::unresolved: {
        // Built on the heap: GCC 12 misreads the small-string copy of a sum at -O2.
        std::string text;
        text.reserve(64);
        text += SystemClaudechatStoreReader::webHost;
        text += " area unreadable";
        return text;
    }
    }
    return "stop shown on one window for over 60 min";
}

// Compares against rawValue() instead of keeping a second table, so the two cannot drift apart. A
// new Trip value has to be added to this list by hand.
std::optional<ClaudeWindowProbe::Trip> ClaudeWindowProbe::tripFromRaw(std::string_view raw) {
    for (Trip trip : {Trip::continuousFiring, Trip::unresolved}) {
        if (rawValue(trip) == raw) return trip;
    }
    return std::nullopt;
}

// Inside the initializers the names mean the parameters, so the test on uptime looks at the
// argument; an empty one selects the steady clock.
ClaudeWindowProbe::ClaudeWindowProbe(Limits limits, std::shared_ptr<ClaudeWindowAccessibility> ax,
                                     std::shared_ptr<ClaudeWindowOwnershipMemo> ownership, Log log, Uptime uptime)
    : limits(limits), ax(std::move(ax)), ownership(std::move(ownership)), log(std::move(log)),
      uptime(uptime ? std::move(uptime) : Uptime(steadySeconds)) {}

// The process is compared before anything else, so a standing trip or kept windows of an old
// process cannot affect a new one.
ClaudeWindowReport ClaudeWindowProbe::tick(const ClaudeWindowGate& gate, TimePoint now) {
    const bool watches = gate.sourceEnabled && gate.hasFreshChatCard && gate.trusted;
    bool watching = false;
    if (!gate.claudeProcess) {
        if (attachedPid) {
            // Must come before attachedPid is cleared, because it uses that identity to release
            // the ownership memo.
            forgetClaudeProcess();
            attachedPid.reset();
        }
    } else if (gate.claudeProcess != attachedPid) {
        // A pid handed to another process is another Claude: nothing of the old one carries over.
        forgetClaudeProcess();
        attachedPid = gate.claudeProcess;
        watching = watches;
    } else {
        watching = watches;
    }

    if (watching) {
        // While tripped nothing is attached or read.
        if (tripped) return ClaudeWindowReport::disabled();
        if (gate.voiceOver && weSetManualAccessibility) {
            // Clearing the flag keeps detach() from switching off a tree that VoiceOver now uses.
            // isAttached stays true, so the tree is not claimed again during this attachment.
            weSetManualAccessibility = false;
            ownership->release(*gate.claudeProcess);
            log("claude window: voiceover on, the tree is left on");
        }
        if (!isAttached) attach(*gate.claudeProcess, gate.voiceOver, now);
        if (warmUntil) {
            // attach() may have set this a moment ago in the same call, so the poll that requests
            // the tree already returns here. A tree that was already on has no warm-up and is read
            // at once.
            if (now < *warmUntil) return ClaudeWindowReport::warming();
            warmUntil.reset();
        }
        return observe(now, gate.voiceOver);
    }
    // Both calls return early when there is nothing to undo, so repeated closed polls write and
    // log nothing here.
    detach(gate.voiceOver);
    rearm();
    return ClaudeWindowReport::closed();
}

void ClaudeWindowProbe::rearm() {
    if (!tripped) return;
    tripped.reset();
    trippedConversation.reset();
    log("claude window: fail-safe re-armed");
}

ClaudeWindowReport ClaudeWindowProbe::observe(TimePoint now, bool voiceOver) {
    if (!app) return ClaudeWindowReport::closed();
    // One budget for all windows together. It is checked between windows and during the descent to
    // a web area, not inside a single call, so a poll can run somewhat over it.
    deadline = uptime() + limits.pollBudget;
    std::vector<ClaudeAXElement> windows;
    if (const std::optional<ClaudeAXValue> listed = guardedRead("AXWindows", *app)) {
        if (const auto* elements = listed->as<ClaudeAXValue::Elements>()) windows = *elements;
    }

    std::vector<ClaudeWindowReading> readings;
    // Built anew from the current list, so windows no longer listed lose their state.
    std::vector<WindowState> states;
    bool anyResolved = false;
    for (const ClaudeAXElement& window : windows) {
        WindowState state;
        state.element = window;
        for (const WindowState& known : windowStates) {
            if (ax->sameElement(known.element, window)) {
                state = known;
                break;
            }
        }
        const bool outOfTime = pastDeadline();
        const std::optional<ClaudeWindowReading> reading = outOfTime ? std::nullopt : read(state);
        if (!reading) {
            const bool wasStreaming = state.last && state.last->streaming;
            if (wasStreaming) {
                // A window skipped for time never entered read(), so state.failure may still be an
                // old one; the reason is set here instead.
                ClaudeWindowReadFailure failure =
                    outOfTime ? ClaudeWindowReadFailure::overBudget : state.failure.value_or(ClaudeWindowReadFailure::noArea);
                // A search the budget cut short is the budget's failure, not the page's.
                if (failure == ClaudeWindowReadFailure::noArea && pastDeadline()) failure = ClaudeWindowReadFailure::overBudget;
                ++state.answerReadFailures[failure];
            }
            ++state.failedTicks;
            state.stopOnLastRead = false;
            // With heldTicks at 1, the first failed poll repeats the last reading and the second
            // drops it along with the answer's clock.
            if (state.failedTicks > limits.heldTicks || !state.last) {
                if (wasStreaming && !state.answerReadFailures.empty()) log(lostAnswerLine(state.answerReadFailures));
                state.answerReadFailures.clear();
                state.last.reset();
                state.firingSince.reset();
                state.firingBanked = 0;
                state.readsSinceStopButton.reset();
            } else {
                readings.push_back(*state.last);
            }
            states.push_back(std::move(state));
            continue;
        }

        ClaudeWindowReading shown = *reading;
        const bool sameChat = shown.conversationId && state.last && state.last->conversationId &&
                              *state.last->conversationId == *shown.conversationId;
        // A page without a chat never fires: its Stop is no chat's answer.
        const bool firing = shown.conversationId &&
                            (shown.awaitingPermission ? shown.streaming || state.waitKept : shown.streaming);
        if (firing) {
            // Another chat in the same window starts its clock from zero.
            if (!sameChat) {
                state.firingSince.reset();
                state.firingBanked = 0;
            }
            if (shown.awaitingPermission && !state.waitKept) {
                // A permission card waits on the user: the answer's clock pauses.
                if (state.firingSince) state.firingBanked += secondsBetween(*state.firingSince, now);
                // Without the reset, the next poll with the card still up would bank the same
                // stretch again.
                state.firingSince.reset();
            } else if (!state.firingSince) {
                state.firingSince = now;
            }
        } else {
            state.firingSince.reset();
            state.firingBanked = 0;
        }
        // With quietPollsToEnd at 2, the first poll without streaming is still shown as streaming
        // and the second ends the answer. The held value is stored in state.last below, which is
        // what lets the second poll count on. The clock above was already decided from the
        // unsmoothed reading.
        if (sameChat && !shown.streaming && state.last->streaming) {
            ++state.quietPolls;
            if (state.quietPolls < limits.quietPollsToEnd) shown.streaming = true;
            else state.quietPolls = 0;
        } else {
            state.quietPolls = 0;
        }
        state.last = shown;
        state.failedTicks = 0;
        state.answerReadFailures.clear();
        readings.push_back(shown);
        anyResolved = true;
        states.push_back(std::move(state));
    }
    windowStates = std::move(states);
    // Held readings do not count as resolved. A poll that lists no windows leaves the streak as it
    // was.
    if (!windows.empty()) unresolvedStreak = anyResolved ? 0 : unresolvedStreak + 1;

    for (const WindowState& state : windowStates) {
        // Banked time plus the running stretch: 20 minutes of answer, a 30 minute card and 45 more
        // minutes give 1200 + 2700 = 3900 seconds, over the default 3600. The card's time is left
        // out.
        const double fired = state.firingBanked + (state.firingSince ? secondsBetween(*state.firingSince, now) : 0);
        if (fired > limits.continuousFiring) {
            // trip() detaches, which clears the very vector this loop walks, so the return must
            // follow at once. The conversation is passed by value and outlives the clearing.
            trip(Trip::continuousFiring, state.last ? state.last->conversationId : std::nullopt, voiceOver);
            return ClaudeWindowReport::disabled();
        }
    }
    if (unresolvedStreak >= limits.unresolvedTicks) {
        trip(Trip::unresolved, std::nullopt, voiceOver);
        return ClaudeWindowReport::disabled();
    }
    deadline = std::numeric_limits<double>::infinity();
    return ClaudeWindowReport::observed(std::move(readings));
}

void ClaudeWindowProbe::trip(Trip trip, std::optional<std::string> conversation, bool voiceOver) {
    tripped = trip;
    trippedConversation = std::move(conversation);
    log("claude window: fail-safe, " + rawValue(trip) + "; window observation off until the next chat session");
    // detach() leaves tripped alone, so later polls stay disabled although the tree has been given
    // back.
    detach(voiceOver);
    deadline = std::numeric_limits<double>::infinity();
}

std::string ClaudeWindowProbe::lostAnswerLine(const std::map<ClaudeWindowReadFailure, int>& failures) {
    std::string pieces;
    for (ClaudeWindowReadFailure failure : allClaudeWindowReadFailures) {
        const auto count = failures.find(failure);
        if (count == failures.end()) continue;
        if (!pieces.empty()) pieces += ", ";
        // The qualifier is needed: inside the class, the static rawValue(Trip) hides the
        // namespace's function for failures.
        pieces += torvel::rawValue(failure) + " " + std::to_string(count->second);
    }
    return "claude window: an answer's reading was lost after failed reads (" + pieces + "); its card rests calmly";
}

std::optional<ClaudeAXValue> ClaudeWindowProbe::guardedRead(std::string_view attribute, const ClaudeAXElement& of,
                                                            std::optional<float> timeout) {
    if (!ClaudeWindowAXContract::allowsRead(attribute)) {
        refuse();
        return std::nullopt;
    }
    ++axCalls;
    return timeout ? ax->copyValue(attribute, of, *timeout) : ax->copyValue(attribute, of);
}

// One refused name refuses the whole batch before any call is made; an allowed batch counts as a
// single call.
std::optional<std::vector<ClaudeAXValue>> ClaudeWindowProbe::guardedReads(const std::vector<std::string>& attributes,
                                                                          const ClaudeAXElement& of) {
    for (const std::string& attribute : attributes) {
        if (!ClaudeWindowAXContract::allowsRead(attribute)) {
            refuse();
            return std::nullopt;
        }
    }
    ++axCalls;
    const std::optional<std::vector<ClaudeAXValue>> values = ax->copyValues(attributes, of);
    if (!values || values->size() != attributes.size()) return std::nullopt;
    return screened(values);
}

// Checks and counts but sends nothing: the caller makes the request itself right after a true.
bool ClaudeWindowProbe::guardedSearch(std::string_view query) {
    if (!ClaudeWindowAXContract::allowsSearch(query)) {
        refuse();
        return false;
    }
    ++axCalls;
    return true;
}

void ClaudeWindowProbe::refuse() {
    ++refusals;
    log("claude window: refused an attribute outside the allow-list");
}

std::optional<std::vector<ClaudeAXValue>> ClaudeWindowProbe::screened(
    const std::optional<std::vector<ClaudeAXValue>>& values) {
    if (!values) return std::nullopt;
    std::vector<ClaudeAXValue> out;
    out.reserve(values->size());
    for (const ClaudeAXValue& value : *values) {
        if (const auto* error = value.as<ClaudeAXValue::Error>()) {
            // These two codes say the element simply lacks the attribute, which is an answer. A
            // button without a DOM identifier can thus still be matched, while any other error
            // makes it count as unread.
            if (error->code != ClaudeAXError::attributeUnsupported && error->code != ClaudeAXError::noValue) {
                return std::nullopt;
            }
            // The placeholder keeps later values at their positions, which structuralKey() relies
            // on.
            out.push_back(ClaudeAXValue{});
            continue;
        }
        out.push_back(value);
    }
    return out;
}

} // namespace torvel
