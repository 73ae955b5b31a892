/*
 * Sorts a raw log line into a record kind by comparing bytes, without parsing the JSON.
 * quickTypeProbe visits the occurrences of typeMarker and returns at the first value that settles
 * the kind; weaker evidence is kept in two flags and judged after the loop. The marker searches
 * cover the whole line, nested content included, so the result is a hint about which handling a
 * line needs rather than proof of its structure.
 */
#include "TorvelCore/Transcripts/JSONLTailer.h"

#include <cstring>

namespace torvel {

namespace {

// Whether `marker` lies entirely inside the line from `at` on and equals its bytes there.
bool matchesAt(std::string_view line, std::size_t at, std::string_view marker) {
    // The first test must come before the subtraction, which would wrap around for an unsigned
    // size if at lay past the end.
    return at <= line.size() && line.size() - at >= marker.size() &&
           std::memcmp(line.data() + at, marker.data(), marker.size()) == 0;
}

} // namespace

JSONLTailer::QuickTypeKind JSONLTailer::quickTypeProbe(std::string_view lineBytes, bool includeActivity) {
    const std::string_view line = lineBytes;
    // Besides ruling out lines too short for a value, this guarantees that line[0] exists further
    // down.
    if (line.size() < typeMarker.size() + 2) return QuickTypeKind::skip;

    bool sawResponseItem = false;
    // A record type some other agent's log shares counts only when nothing in the line is known.
    bool sawInterruptRecord = false;
    for (std::size_t i = line.find(typeMarker); i != std::string_view::npos; i = line.find(typeMarker, i)) {
        const std::size_t v = i + typeMarker.size();
        if (v >= line.size()) break;
        switch (line[v]) {
        case 'P':
            if (matchesAt(line, v, plannerResponseBytes)) return QuickTypeKind::assistant;
            break;
        case 'U':
            if (matchesAt(line, v, userInputBytes)) return QuickTypeKind::user;
            break;
        case 'a':
            if (matchesAt(line, v, assistantBytes)) return QuickTypeKind::assistant;
            if (matchesAt(line, v, attachmentBytes)) return QuickTypeKind::attachment;
            if (matchesAt(line, v, abortBytes)) sawInterruptRecord = true;
            break;
        case 'i':
            if (matchesAt(line, v, infoBytes) && containsMarker(line.data(), line.size(), cancelledNoticeBytes)) {
                sawInterruptRecord = true;
            }
            break;
        case 'e':
            if (matchesAt(line, v, eventMsgBytes)) return QuickTypeKind::codexEvent;
            break;
        case 'q':
            if (matchesAt(line, v, queueOperationBytes)) return QuickTypeKind::queueOperation;
            break;
        case 'r':
            // Not a result yet: a later type value can still settle the kind, and a response item
            // alone is not enough without one of the markers checked after the loop.
            if (matchesAt(line, v, responseItemBytes)) sawResponseItem = true;
            break;
        case 's':
            if (matchesAt(line, v, usageCheckpointBytes) && containsMarker(line.data(), line.size(), rewindBytes)) {
                sawInterruptRecord = true;
            }
            break;
        case 't':
            if (matchesAt(line, v, turnContextBytes)) return QuickTypeKind::codexEvent;
            break;
        case 'u':
            if (matchesAt(line, v, userBytes)) return QuickTypeKind::user;
            break;
        default:
            break;
        }
        // The search resumes just past the first value byte, so types of nested objects are seen
        // too. If v + 1 equals the line's length, find returns npos and the loop ends.
        i = v + 1;
    }

    if (sawResponseItem) {
        const char* bytes = line.data();
        const std::size_t total = line.size();
        if (containsMarker(bytes, total, requestUserInputBytes) || containsMarker(bytes, total, codexAnswersBytes) ||
            containsPermissionCall(bytes, total)) {
            return QuickTypeKind::codexResponseItem;
        }
        // Tool calls count when the caller wants activity; otherwise the line goes on to the
        // remaining checks.
        if (includeActivity &&
            (containsMarker(bytes, total, functionCallBytes) || containsMarker(bytes, total, customToolCallBytes))) {
            return QuickTypeKind::codexResponseItem;
        }
    }

    // The role key must directly follow the opening brace, with no whitespace between. A type
    // value that returned inside the loop takes precedence.
    if (line[0] == '{' && matchesAt(line, 1, roleMarker) &&
        (matchesAt(line, 1 + roleMarker.size(), userBytes) || matchesAt(line, 1 + roleMarker.size(), assistantBytes))) {
        return QuickTypeKind::cursorRole;
    }
    return sawInterruptRecord ? QuickTypeKind::agentInterrupt : QuickTypeKind::skip;
}

bool JSONLTailer::containsMarker(const char* bytes, std::size_t total, std::string_view marker) {
    return std::string_view(bytes, total).find(marker) != std::string_view::npos;
}

bool JSONLTailer::containsPermissionCall(const char* bytes, std::size_t total) {
    const std::string_view line(bytes, total);
    // A hit needs one more byte after the name to be judged, so a line no longer than the name
    // cannot qualify.
    if (total <= requestPermissionsBytes.size()) return false;
    for (std::size_t p = line.find(requestPermissionsBytes); p != std::string_view::npos;
         p = line.find(requestPermissionsBytes, p + 1)) {
        const std::size_t next = p + requestPermissionsBytes.size();
        if (next >= total) break;
        // Two forms count: the name followed by a quote and directly preceded by nameKeyBytes, or
        // the name followed by an opening parenthesis. A name merely quoted elsewhere is passed
        // over and the search goes on.
        if (line[next] == '"') {
            if (p >= nameKeyBytes.size() && line.substr(p - nameKeyBytes.size(), nameKeyBytes.size()) == nameKeyBytes) {
                return true;
            }
        } else if (line[next] == '(') {
            return true;
        }
    }
    return false;
}

} // namespace torvel
