/*
 * Turns one window's accessibility tree into a reading: which chat it shows, whether an answer is
 * streaming, and whether a permission card waits. read() finds a web area on the Claude host,
 * follows last children down to the end of the document, then examines the buttons found backward
 * from there. Buttons are judged by role, DOM identifier and class list. What could not be read is
 * kept apart from what is absent, so a failed call is not taken for the end of an answer.
 * WindowState carries earlier findings between polls and settles some of the unknowns.
 */
#include "TorvelCore/ClaudeWindow/ClaudeWindowProbe.h"

#include "TorvelCore/Claudechat/SystemClaudechatStoreReader.h"
#include "TorvelCore/ClaudeWindow/ClaudePermissionMatcher.h"
#include "TorvelCore/ClaudeWindow/ClaudeStopMatcher.h"
#include "TorvelCore/ClaudeWindow/ClaudeWindowAXContract.h"
#include "TorvelCore/Support/UUID.h"
#include "TorvelCore/Text/Text.h"

#include <algorithm>

namespace torvel {

namespace {

// The buttons the backward search returns and the walk looks at.
constexpr int searchLimit = 32;
// Buttons past this rank carry no permission signature, and an unread one no longer counts.
constexpr int signatureRankLimit = 16;

// undecided means the reads fell short; read() then leans on the last answer or fails instead of
// treating it as no.
enum class Tri { no, yes, undecided };

struct URLParts {
    std::string scheme;
    std::string host;
    std::string path;
};

// Splits just enough for the host and chat checks. Scheme HTTPS, authority user@Host:443 and path
// /chat/x?q come out as https, host and /chat/x. The path keeps its case and stays empty when the
// URL has none.
std::optional<URLParts> parse(std::string_view url) {
    const std::size_t separator = url.find("://");
    if (separator == std::string_view::npos || separator == 0) return std::nullopt;
    URLParts parts{Text::lowercased(url.substr(0, separator)), {}, {}};
    std::string_view rest = url.substr(separator + 3);
    const std::size_t authorityEnd = rest.find_first_of("/?#");
    std::string_view authority = rest.substr(0, authorityEnd);
    // User info goes before the port is cut: in user:pw@host:443 the first colon belongs to the
    // user info, and cutting there first would leave "user" as the host.
    if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
    if (const std::size_t colon = authority.find(':'); colon != std::string_view::npos) authority = authority.substr(0, colon);
    parts.host = Text::lowercased(authority);
    if (authorityEnd != std::string_view::npos && rest[authorityEnd] == '/') {
        std::string_view path = rest.substr(authorityEnd);
        path = path.substr(0, path.find_first_of("?#"));
        parts.path = std::string(path);
    }
    return parts;
}

std::optional<std::string> text(const ClaudeAXValue& value) {
    if (const auto* string = value.as<std::string>()) return *string;
    return std::nullopt;
}

} // namespace

bool ClaudeWindowProbe::isClaudeHost(std::string_view url) {
    const std::optional<URLParts> parts = parse(url);
    if (!parts || parts->scheme != "https") return false;
    const std::string host(SystemClaudechatStoreReader::webHost);
    // The leading dot limits the suffix match to real subdomains; a longer name that merely ends
    // in the same letters does not pass.
    return parts->host == host || parts->host.ends_with("." + host);
}

// Accepts a path whose first piece is exactly "chat" and whose second parses as a UUID; further
// pieces are ignored. Empty pieces are dropped, so doubled or trailing slashes change nothing. The
// id is lowercased because polls compare it as a plain string to tell whether the chat is the
// same.
std::optional<std::string> ClaudeWindowProbe::conversationId(std::string_view url) {
    if (!isClaudeHost(url)) return std::nullopt;
    std::vector<std::string> pieces;
    const std::string path = parse(url)->path;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t slash = path.find('/', start);
        const std::string piece = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (!piece.empty()) pieces.push_back(piece);
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    if (pieces.size() < 2 || pieces[0] != "chat" || !UUID::fromString(pieces[1])) return std::nullopt;
    return Text::lowercased(pieces[1]);
}

// Leaves window.last alone: observe() stores the reading after smoothing it. On nullopt,
// window.failure names the reason, which observe() counts if an answer was streaming.
std::optional<ClaudeWindowReading> ClaudeWindowProbe::read(WindowState& window) {
    window.failure.reset();
    const std::optional<std::pair<ClaudeAXElement, std::string>> area = claudeArea(window.element, window);
    if (!area) {
        window.failure = ClaudeWindowReadFailure::noArea;
        return std::nullopt;
    }
    const std::optional<std::string> id = conversationId(area->second);
    const bool sameChat = id && window.last && window.last->conversationId && *window.last->conversationId == *id;
    const bool wasStreaming = sameChat && window.last->streaming;
    // The costlier look by name is asked for only shortly after the button was last seen. The
    // counter is tested before it is raised, so with nameHoldPolls at 5 the values 0 to 4 ask and
    // 5 no longer does.
    const bool askName = wasStreaming && window.readsSinceStopButton && *window.readsSinceStopButton < limits.nameHoldPolls;

    const std::optional<Signals> seen = signals(area->first, askName);
    if (!seen) {
        // Without this the kept area would be reused for as long as its URL still matched, even
        // with nothing readable below it. The next poll descends from the window again.
        window.area.reset();
        window.failure = ClaudeWindowReadFailure::noTail;
        return std::nullopt;
    }
    bool streaming = false;
    Tri running = Tri::no;
    if (seen->stopButton == true) {
        window.readsSinceStopButton = 0;
        streaming = true;
        running = Tri::yes;
    } else {
        if (window.readsSinceStopButton) {
            window.readsSinceStopButton = std::min(*window.readsSinceStopButton + 1, limits.nameHoldPolls);
        }
        if (seen->stopLabel == true) {
            streaming = true;
            running = Tri::yes;
        } else if (!seen->stopButton) {
            // An empty optional, not a false one: the button search itself failed, and the name
            // did not show a stop either.
            window.area.reset();
            window.failure = ClaudeWindowReadFailure::searchFailed;
            return std::nullopt;
        } else if (askName && !seen->stopLabel) {
            // No stop button was found, but its name could not be counted, so the answer may still
            // be running. The area is kept, since it was readable.
            window.failure = ClaudeWindowReadFailure::nameUncounted;
            return std::nullopt;
        } else if (seen->stopUnread && wasStreaming) {
            window.failure = ClaudeWindowReadFailure::stopUnread;
            return std::nullopt;
        } else {
            // A stop seen on the previous read still counts as running here, so a card that
            // appears just as the button vanishes is recognised. stopOnLastRead is overwritten
            // below, which limits this to one read.
            running = window.stopOnLastRead ? Tri::yes : seen->stopUnread ? Tri::undecided : Tri::no;
        }
    }

    const Tri card = seen->permissionCard ? Tri::yes : seen->cardUndecided ? Tri::undecided : Tri::no;
    // A three-valued "and": one no settles it even if the other side is undecided. An undecided
    // card with nothing running is no; an undecided card with a running answer stays undecided.
    Tri awaiting = Tri::undecided;
    if (card == Tri::no || running == Tri::no) awaiting = Tri::no;
    else if (card == Tri::yes && running == Tri::yes) awaiting = Tri::yes;

    bool awaitingPermission = awaiting == Tri::yes;
    // stopButton is empty here when the search failed but the name showed a stop. The card flags
    // are then mere defaults, so the no computed from them must not be used.
    if (!seen->stopButton || awaiting == Tri::undecided) {
        if (sameChat) {
            // The same chat's last answer stands in for what could not be told.
            awaitingPermission = window.last->awaitingPermission;
            // Tells observe() that the wait is carried over and not freshly seen; the answer's
            // clock is not paused for it.
            window.waitKept = true;
        } else if (!id) {
            awaitingPermission = false;
            window.waitKept = false;
        } else {
            // A chat with no earlier reading in this window has nothing to fall back on.
            window.failure = ClaudeWindowReadFailure::waitUnknown;
            return std::nullopt;
        }
    } else {
        window.waitKept = false;
    }
    window.stopOnLastRead = streaming;
    return ClaudeWindowReading{id, streaming, awaitingPermission};
}

std::optional<std::pair<ClaudeAXElement, std::string>> ClaudeWindowProbe::claudeArea(const ClaudeAXElement& window,
                                                                                     WindowState& state) {
    // Reusing the kept area costs one URL read instead of a descent through the window. A page
    // that has left the host fails the check and triggers a new search.
    if (state.area) {
        const std::optional<std::string> url = location(*state.area);
        if (url && isClaudeHost(*url)) return std::pair(*state.area, *url);
    }
    state.area.reset();
    for (const ClaudeAXElement& candidate : webAreas(window)) {
        const std::optional<std::string> url = location(candidate);
        if (url && isClaudeHost(*url)) {
            state.area = candidate;
            return std::pair(candidate, *url);
        }
    }
    return std::nullopt;
}

// Breadth-first, bounded by depth, element count and the poll's deadline. The window itself is
// level 0 and counts as visited, so a descentDepth of 12 examines levels 0 to 11. A web area is
// not searched for others inside it.
std::vector<ClaudeAXElement> ClaudeWindowProbe::webAreas(const ClaudeAXElement& in) {
    std::vector<ClaudeAXElement> found;
    std::vector<ClaudeAXElement> level{in};
    int visited = 0;
    for (int depth = 0; depth < limits.descentDepth && !level.empty(); ++depth) {
        std::vector<ClaudeAXElement> next;
        for (const ClaudeAXElement& element : level) {
            // Areas found before the limit are still returned, so a cut-short walk can succeed.
            if (visited >= limits.descentElements || pastDeadline()) return found;
            ++visited;
            const std::optional<ClaudeAXValue> role = guardedRead("AXRole", element);
            if (role && text(*role) == "AXWebArea") {
                found.push_back(element);
                continue;
            }
            const std::vector<ClaudeAXElement> below = children(element);
            next.insert(next.end(), below.begin(), below.end());
        }
        level = std::move(next);
    }
    return found;
}

// A failed read and a childless element both give an empty list; signals() treats that as a
// failure at its first step and as the document's end later on.
std::vector<ClaudeAXElement> ClaudeWindowProbe::children(const ClaudeAXElement& of) {
    const std::optional<ClaudeAXValue> value = guardedRead("AXChildren", of);
    if (const auto* elements = value ? value->as<ClaudeAXValue::Elements>() : nullptr) return *elements;
    return {};
}

std::optional<std::string> ClaudeWindowProbe::location(const ClaudeAXElement& of) {
    const std::optional<ClaudeAXValue> value = guardedRead("AXURL", of);
    if (!value) return std::nullopt;
    if (const auto* url = value->as<ClaudeAXValue::URL>()) return url->text;
    return text(*value);
}

std::optional<ClaudeWindowProbe::Signals> ClaudeWindowProbe::signals(const ClaudeAXElement& area, bool askName) {
    if (limits.tailDepth <= 0) return std::nullopt;
    ClaudeAXElement end = area;
    // Following the last child leads to the end of the document. If tailDepth runs out first, the
    // element reached serves as the starting point.
    for (int step = 0; step < limits.tailDepth; ++step) {
        const std::vector<ClaudeAXElement> below = children(end);
        if (below.empty()) {
            if (step == 0) return std::nullopt;
            break;
        }
        end = below.back();
    }
    const std::optional<std::vector<ClaudeAXElement>> buttons = search(area, end);
    if (!buttons) {
        Signals failed;
        if (askName) failed.stopLabel = stopLabelShown(area);
        return failed;
    }

    bool stopFound = false;
    bool anyUnread = false;
    int unread = 0;
    // The end element itself stays unread without adding to the unread buttons.
    const std::optional<bool> endIsStop = isStopButton(end, -1);
    if (endIsStop == true) stopFound = true;
    else if (!endIsStop) anyUnread = true;
    // A set, because a card needs two different signatures; the same one found twice counts once.
    std::set<int> signatures;
    const int walked = std::min(static_cast<int>(buttons->size()), searchLimit);
    for (int rank = 0; rank < walked; ++rank) {
        // Once the stop is found, more buttons are read only while a signature could still turn
        // up. With one signature and the stop at rank 3, ranks up to 16 are read and the loop ends
        // at 17.
        if (stopFound && (signatures.size() >= 2 || rank > signatureRankLimit)) break;
        const std::optional<StructuralKey> key = structuralKey((*buttons)[static_cast<std::size_t>(rank)]);
        if (!key) {
            if (rank <= signatureRankLimit) ++unread;
            anyUnread = true;
            continue;
        }
        const auto& [role, domIdentifier, classList] = *key;
        if (!stopFound && ClaudeStopMatcher::matches(role, domIdentifier, classList)) stopFound = true;
        if (signatures.size() < 2) {
            if (const std::optional<int> signature = ClaudePermissionMatcher::signature(role, domIdentifier, classList, rank)) {
                signatures.insert(*signature);
            }
        }
    }
    Signals found;
    found.stopButton = stopFound;
    found.stopUnread = !stopFound && anyUnread;
    found.permissionCard = signatures.size() >= 2;
    // Unread buttons might have held the missing signatures: one signature and one unread button
    // make 2, so undecided; one signature and none unread is a plain no.
    found.cardUndecided = !found.permissionCard && static_cast<int>(signatures.size()) + unread >= 2;
    if (askName && !stopFound) found.stopLabel = stopLabelShown(area);
    return found;
}

std::optional<std::vector<ClaudeAXElement>> ClaudeWindowProbe::search(const ClaudeAXElement& area,
                                                                      const ClaudeAXElement& from) {
    if (!guardedSearch(ClaudeWindowAXContract::buttonSearch)) return std::nullopt;
    return ax->searchButtonsBackward(area, from, searchLimit);
}

std::optional<ClaudeWindowProbe::StructuralKey> ClaudeWindowProbe::structuralKey(const ClaudeAXElement& of) {
    // The positions used below follow this order. guardedReads returns as many values as names or
    // nothing, so the indexing holds.
    const std::optional<std::vector<ClaudeAXValue>> values = guardedReads({"AXRole", "AXDOMIdentifier", "AXDOMClassList"}, of);
    if (!values) return std::nullopt;
    std::optional<std::vector<std::string>> classes;
    if (const auto* list = (*values)[2].as<ClaudeAXValue::Texts>()) classes = *list;
    return StructuralKey{text((*values)[0]), text((*values)[1]), classes};
}

std::optional<bool> ClaudeWindowProbe::isStopButton(const ClaudeAXElement& element, int rank) {
    const std::optional<StructuralKey> key = structuralKey(element);
    if (!key) return std::nullopt;
    const auto& [role, domIdentifier, classList] = *key;
    return ClaudeStopMatcher::matches(role, domIdentifier, classList) && rank < searchLimit;
}

// One label counted above zero is enough for true, but false needs a successful count for all
// labels. A failed count therefore does not end the loop: a later label may still show.
std::optional<bool> ClaudeWindowProbe::stopLabelShown(const ClaudeAXElement& area) {
    bool anyMissing = false;
    for (std::string_view label : ClaudeStopMatcher::labels) {
        std::optional<std::int64_t> count;
        if (guardedSearch(ClaudeWindowAXContract::buttonCount)) count = ax->countButtons(area, label);
        if (count && *count > 0) {
            nameCountFailures = 0;
            return true;
        }
        if (!count) anyMissing = true;
    }
    if (!anyMissing) {
        nameCountFailures = 0;
        return false;
    }
    // Equality, not "at least", so a streak of failures logs once, at the third.
    if (++nameCountFailures == 3) {
        log("claude window: the stop's name could not be counted 3 polls in a row; answer ends rest calmly until a "
            "count runs");
    }
    return std::nullopt;
}

} // namespace torvel
