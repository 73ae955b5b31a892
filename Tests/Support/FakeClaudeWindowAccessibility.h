/*
 * Answers accessibility calls from an in-memory tree that a test builds with add, adopt and
 * addPage. Elements are plain numeric refs into nodes, and the application itself is a reserved
 * ref answered apart from them. The attribute reads, the switch write and the button searches each
 * go through called first, which records the call, moves the clock and runs the test's hook, and
 * only then look at scripted failures and the tree. A hook can therefore change what the very same
 * call returns.
 */
#pragma once

#include "TorvelCore/ClaudeWindow/ClaudeWindowAccessibility.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace torvel::testing {

// The Claude app's accessibility tree in memory: elements with a role, DOM id, classes, address,
// label and children, the app's windows and its tree switch, with errors a test scripts per
// element and attribute, and an uptime clock that moves as far per call as the test says.
class FakeClaudeWindowAccessibility final : public ClaudeWindowAccessibility {
public:
    // An empty optional means the element lacks that attribute. The label cannot be read as an
    // attribute here; only countButtonsNamed looks at it.
    struct Node {
        std::optional<std::string> role = std::nullopt;
        std::optional<std::string> domIdentifier = std::nullopt;
        std::optional<std::vector<std::string>> classes = std::nullopt;
        std::optional<std::string> url = std::nullopt;
        std::optional<std::string> label = std::nullopt;
        std::vector<std::uint64_t> children = {};
        // Attribute to the error a read of it gives: in a batch read in its place, alone as nothing.
        std::map<std::string, int> errors = {};
    };

    // Has no entry in nodes; refs handed out by add start just above it, so the two cannot
    // collide.
    static constexpr std::uint64_t applicationRef = 1;

    std::uint64_t add(Node node) {
        const std::uint64_t ref = nextRef++;
        nodes[ref] = std::move(node);
        return ref;
    }
    // Throws for an unknown ref. The reference stays valid while further nodes are added, because
    // a std::map does not move its elements.
    Node& node(std::uint64_t ref) { return nodes.at(ref); }
    // Appends, so the order of adoption is the page order the searches follow. Keep the links a
    // tree: walk would list a node with two parents twice and would never finish on a cycle.
    void adopt(std::uint64_t parent, std::uint64_t child) { node(parent).children.push_back(child); }
    static ClaudeAXElement element(std::uint64_t ref) { return ClaudeAXElement{ref}; }

    // A window holding one web area at `url` whose document ends in `tail`, the buttons given
    // before it in page order.
    struct Page {
        std::uint64_t window = 0;
        std::uint64_t area = 0;
        std::uint64_t tail = 0;
    };
    // The tail is adopted after the buttons, so a backward search starting from it meets them all,
    // the last one first. The window joins the end of windows and is visible to AXWindows at once.
    Page addPage(const std::string& url, const std::vector<Node>& buttons) {
        Page page;
        page.area = add({.role = "AXWebArea", .url = url});
        for (const Node& button : buttons) adopt(page.area, add(button));
        page.tail = add({.role = "AXStaticText"});
        adopt(page.area, page.tail);
        page.window = add({.role = "AXWindow"});
        adopt(page.window, page.area);
        windows.push_back(page.window);
        return page;
    }
    static Node button(std::vector<std::string> classes, std::optional<std::string> label = std::nullopt) {
        return {.role = "AXButton", .classes = std::move(classes), .label = std::move(label)};
    }

    // ----- the process, the tree switch and the calls
    std::optional<ProcessIdentity> claude;
    bool voiceOver = false;
    std::vector<std::uint64_t> windows;
    // Empty makes a read of the switch give nothing, as distinct from a switch that is off.
    std::optional<bool> manualAccessibility = false;
    // Counts down by one per failed read: with 2, the next two reads of the switch fail and the
    // third answers. Reads of other attributes do not use it up.
    int failingSwitchReads = 0;
    int failingSwitchWrites = 0;
    // Holds the values of successful writes in order; a scripted failure leaves no entry.
    std::vector<bool> switchWrites;
    bool searchFails = false;
    bool countFails = false;
    int calls = 0;
    // The timeout of each call, and the element's timeout after it.
    std::vector<float> callTimeouts;
    std::map<std::uint64_t, float> elementTimeouts;
    double uptimeNow = 0;
    // Added to the clock by each recorded call: at 0.25, four calls move the uptime by 1. At zero,
    // time stands still unless the test sets uptimeNow.
    double uptimePerCall = 0;
    // Runs on every call, on the calling thread (a test holds a poll here).
    std::function<void()> onCall;

    double uptime() const { return uptimeNow; }

    std::optional<ProcessIdentity> claudeProcessIdentifier() const override { return claude; }
    bool assistiveTechnologyOn() const override { return voiceOver; }
    std::optional<ClaudeAXElement> applicationElement(std::int32_t) override { return element(applicationRef); }
    // Equality rests on the ref alone, so two elements made separately from one ref are the same.
    bool sameElement(const ClaudeAXElement& a, const ClaudeAXElement& b) const override { return a.ref == b.ref; }

protected:
    std::optional<ClaudeAXValue> readAttribute(std::string_view attribute, const ClaudeAXElement& from,
                                               float timeout) override {
        called(from, timeout);
        // Handled before the lookup because the application has no node; just the switch and the
        // window list are answered for it.
        if (from.ref == applicationRef) {
            if (attribute == "AXManualAccessibility") {
                if (failingSwitchReads > 0) {
                    --failingSwitchReads;
                    return std::nullopt;
                }
                if (!manualAccessibility) return std::nullopt;
                return ClaudeAXValue{*manualAccessibility};
            }
            if (attribute == "AXWindows") return ClaudeAXValue{elements(windows)};
            return std::nullopt;
        }
        const auto found = nodes.find(from.ref);
        if (found == nodes.end()) return std::nullopt;
        const std::optional<ClaudeAXValue> value = attributeValue(found->second, std::string(attribute));
        // A single read cannot carry an error value, so a scripted error looks the same as a
        // missing attribute.
        if (!value || value->as<ClaudeAXValue::Error>()) return std::nullopt;
        return value;
    }
    // Gives one value per requested attribute in the same order, so callers can index by position.
    // A missing attribute becomes a noValue error in its place; just an unknown element, the
    // application included, makes the whole batch nothing.
    std::optional<std::vector<ClaudeAXValue>> readAttributes(const std::vector<std::string>& attributes,
                                                             const ClaudeAXElement& from) override {
        called(from, defaultTimeout);
        const auto found = nodes.find(from.ref);
        if (found == nodes.end()) return std::nullopt;
        std::vector<ClaudeAXValue> values;
        for (const std::string& attribute : attributes) {
            values.push_back(attributeValue(found->second, attribute)
                                 .value_or(ClaudeAXValue{ClaudeAXValue::Error{ClaudeAXError::noValue}}));
        }
        return values;
    }
    // Ignores the attribute name and the element: whatever is written sets the switch. A scripted
    // failure returns before the state changes, though the call has already been counted.
    int writeAttribute(bool value, std::string_view, const ClaudeAXElement& on, float timeout) override {
        called(on, timeout);
        if (failingSwitchWrites > 0) {
            --failingSwitchWrites;
            return ClaudeAXError::cannotComplete;
        }
        switchWrites.push_back(value);
        manualAccessibility = value;
        return ClaudeAXError::success;
    }
    std::optional<std::vector<ClaudeAXElement>> findButtonsBackward(const ClaudeAXElement& in,
                                                                    const ClaudeAXElement& from, int limit) override {
        called(in, defaultTimeout);
        if (searchFails) return std::nullopt;
        std::vector<std::uint64_t> order;
        walk(in.ref, order);
        std::vector<ClaudeAXElement> found;
        const auto start = std::find(order.begin(), order.end(), from.ref);
        // Reversing from start leaves out the starting element itself. With the order area, b1,
        // b2, tail, a search from tail with limit 1 finds b2. If from is not below in, start is
        // the end and the search covers the whole subtree.
        for (auto it = std::make_reverse_iterator(start); it != order.rend(); ++it) {
            // Checked before adding, so a limit of zero or less finds nothing.
            if (static_cast<int>(found.size()) >= limit) break;
            if (nodes.at(*it).role == "AXButton") found.push_back(element(*it));
        }
        return found;
    }
    std::optional<std::int64_t> countButtonsNamed(const ClaudeAXElement& in, std::string_view label) override {
        called(in, defaultTimeout);
        if (countFails) return std::nullopt;
        std::vector<std::uint64_t> order;
        walk(in.ref, order);
        for (std::uint64_t ref : order) {
            // Stops at the first button whose label matches exactly, so the result is 1 or 0
            // however many match.
            if (nodes.at(ref).role == "AXButton" && nodes.at(ref).label == label) return 1;
        }
        return 0;
    }

private:
    static ClaudeAXValue::Elements elements(const std::vector<std::uint64_t>& refs) {
        ClaudeAXValue::Elements out;
        for (std::uint64_t ref : refs) out.push_back(element(ref));
        return out;
    }

    std::optional<ClaudeAXValue> attributeValue(const Node& node, const std::string& attribute) const {
        // Looked up first, so a scripted error hides a value the node does have.
        if (const auto error = node.errors.find(attribute); error != node.errors.end()) {
            return ClaudeAXValue{ClaudeAXValue::Error{error->second}};
        }
        if (attribute == "AXRole") return node.role ? std::optional(ClaudeAXValue{*node.role}) : std::nullopt;
        if (attribute == "AXDOMIdentifier") {
            return node.domIdentifier ? std::optional(ClaudeAXValue{*node.domIdentifier}) : std::nullopt;
        }
        if (attribute == "AXDOMClassList") return node.classes ? std::optional(ClaudeAXValue{*node.classes}) : std::nullopt;
        if (attribute == "AXURL") return node.url ? std::optional(ClaudeAXValue{ClaudeAXValue::URL{*node.url}}) : std::nullopt;
        // Present even for a leaf, which gives an empty list and not a missing attribute.
        if (attribute == "AXChildren") return ClaudeAXValue{elements(node.children)};
        return std::nullopt;
    }

    // Depth first with the parent before its children, which is page order. A ref without a node
    // is skipped along with anything below it.
    void walk(std::uint64_t ref, std::vector<std::uint64_t>& into) const {
        const auto found = nodes.find(ref);
        if (found == nodes.end()) return;
        into.push_back(ref);
        for (std::uint64_t child : found->second.children) walk(child, into);
    }

    void called(const ClaudeAXElement& on, float timeout) {
        ++calls;
        callTimeouts.push_back(timeout);
        // Each call leaves the element at the default timeout, whatever it was given; the one
        // actually used is in callTimeouts.
        elementTimeouts[on.ref] = defaultTimeout;
        uptimeNow += uptimePerCall;
        // Runs last, so the hook already sees this call in the counters and the clock.
        if (onCall) onCall();
    }

    std::map<std::uint64_t, Node> nodes;
    std::uint64_t nextRef = applicationRef + 1;
};

} // namespace torvel::testing
