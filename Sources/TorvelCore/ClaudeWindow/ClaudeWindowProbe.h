#pragma once

#include "TorvelCore/ClaudeWindow/ClaudeAXElement.h"
#include "TorvelCore/ClaudeWindow/ClaudeAXValue.h"
#include "TorvelCore/ClaudeWindow/ClaudeWindowAccessibility.h"
#include "TorvelCore/ClaudeWindow/ClaudeWindowGate.h"
#include "TorvelCore/ClaudeWindow/ClaudeWindowOwnershipMemo.h"
#include "TorvelCore/ClaudeWindow/ClaudeWindowReadFailure.h"
#include "TorvelCore/ClaudeWindow/ClaudeWindowReading.h"
#include "TorvelCore/ClaudeWindow/ClaudeWindowReport.h"
#include "TorvelCore/Process/ProcessIdentity.h"
#include "TorvelCore/Support/Time.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace torvel {

// One poll of the Claude windows: attaches to or detaches from the Claude process (switching its
// accessibility tree on and giving it back, ClaudeWindowProbe+Attachment.cpp), reads every window
// within a time budget (ClaudeWindowProbe+Reading.cpp), carries each window's state from poll to
// poll, and trips a fail-safe when the readings stop making sense. Runs only on the observer's
// queue (or inline on the main thread in its test mode).
class ClaudeWindowProbe {
public:
    struct Limits {
        double warmUp = 4.0;
        double continuousFiring = 3600.0;
        int unresolvedTicks = 30;
        int heldTicks = 1;
        int quietPollsToEnd = 2;
        int nameHoldPolls = 5;
        float writeTimeout = 2.0f;
        int writeAttempts = 3;
        int descentElements = 400;
        int descentDepth = 12;
        int tailDepth = 64;
        double pollBudget = 1.0;

        bool operator==(const Limits&) const = default;
    };

    enum class Trip { continuousFiring, unresolved };
    static std::string rawValue(Trip trip);
    static std::optional<Trip> tripFromRaw(std::string_view raw);

    // What the probe keeps of one window between polls.
    struct WindowState {
        ClaudeAXElement element;
        std::optional<ClaudeAXElement> area;
        std::optional<ClaudeWindowReading> last;
        int failedTicks = 0;
        std::optional<TimePoint> firingSince;
        double firingBanked = 0;
        int quietPolls = 0;
        bool stopOnLastRead = false;
        std::optional<int> readsSinceStopButton;
        bool waitKept = false;
        std::optional<ClaudeWindowReadFailure> failure;
        std::map<ClaudeWindowReadFailure, int> answerReadFailures;
    };

    // One look at the end of a window's document.
    struct Signals {
        std::optional<bool> stopButton;  // none when the button search failed
        bool stopUnread = false;
        std::optional<bool> stopLabel;  // none when not asked or not counted
        bool permissionCard = false;
        bool cardUndecided = false;
    };

    using Log = std::function<void(const std::string& line)>;
    // Seconds on a clock that only goes forward, for the poll's budget.
    using Uptime = std::function<double()>;

    ClaudeWindowProbe(Limits limits, std::shared_ptr<ClaudeWindowAccessibility> ax,
                      std::shared_ptr<ClaudeWindowOwnershipMemo> ownership, Log log, Uptime uptime = {});

    ClaudeWindowReport tick(const ClaudeWindowGate& gate, TimePoint now);
    // Gives the tree back when this app turned it on and nothing else needs it.
    void detach(bool voiceOver);
    // Clears a standing trip.
    void rearm();
    // "claude window: an answer's reading was lost after failed reads (<failure> <count>, ...); its card rests calmly".
    static std::string lostAnswerLine(const std::map<ClaudeWindowReadFailure, int>& failures);

    // Reading one window (ClaudeWindowProbe+Reading.cpp).
    std::optional<ClaudeWindowReading> read(WindowState& window);
    static bool isClaudeHost(std::string_view url);
    static std::optional<std::string> conversationId(std::string_view url);
    // Keeps an unsupported or empty attribute as a null in its place; any other error fails the whole read.
    static std::optional<std::vector<ClaudeAXValue>> screened(const std::optional<std::vector<ClaudeAXValue>>& values);

    // The contract's guards: each allowed request counts one call; a refused one counts a
    // refusal and is logged.
    std::optional<ClaudeAXValue> guardedRead(std::string_view attribute, const ClaudeAXElement& of,
                                             std::optional<float> timeout = std::nullopt);
    std::optional<std::vector<ClaudeAXValue>> guardedReads(const std::vector<std::string>& attributes,
                                                           const ClaudeAXElement& of);

    const Limits limits;
    std::optional<ProcessIdentity> attachedPid;
    bool isAttached = false;
    bool weSetManualAccessibility = false;
    std::optional<Trip> tripped;
    std::optional<std::string> trippedConversation;
    int axCalls = 0;
    int refusals = 0;
    int nameCountFailures = 0;
    std::optional<ClaudeAXElement> app;
    std::optional<TimePoint> warmUntil;
    std::vector<WindowState> windowStates;
    int unresolvedStreak = 0;
    double deadline = std::numeric_limits<double>::infinity();

private:
    // Attachment (ClaudeWindowProbe+Attachment.cpp).
    void attach(const ProcessIdentity& process, bool voiceOver, TimePoint now);
    void forgetClaudeProcess();
    std::optional<bool> readManualAccessibility();
    bool writeManualAccessibility(bool value);

    ClaudeWindowReport observe(TimePoint now, bool voiceOver);
    void trip(Trip trip, std::optional<std::string> conversation, bool voiceOver);

    // Reading (ClaudeWindowProbe+Reading.cpp).
    std::optional<std::pair<ClaudeAXElement, std::string>> claudeArea(const ClaudeAXElement& window, WindowState& state);
    std::vector<ClaudeAXElement> webAreas(const ClaudeAXElement& in);
    std::vector<ClaudeAXElement> children(const ClaudeAXElement& of);
    std::optional<std::string> location(const ClaudeAXElement& of);
    std::optional<Signals> signals(const ClaudeAXElement& area, bool askName);
    std::optional<std::vector<ClaudeAXElement>> search(const ClaudeAXElement& area, const ClaudeAXElement& from);
    std::optional<bool> isStopButton(const ClaudeAXElement& element, int rank);
    using StructuralKey = std::tuple<std::optional<std::string>, std::optional<std::string>,
                                     std::optional<std::vector<std::string>>>;
    std::optional<StructuralKey> structuralKey(const ClaudeAXElement& of);
    std::optional<bool> stopLabelShown(const ClaudeAXElement& area);

    bool guardedSearch(std::string_view query);
    void refuse();
    bool pastDeadline() const { return uptime() > deadline; }

    std::shared_ptr<ClaudeWindowAccessibility> ax;
    std::shared_ptr<ClaudeWindowOwnershipMemo> ownership;
    Log log;
    Uptime uptime;
};

} // namespace torvel
