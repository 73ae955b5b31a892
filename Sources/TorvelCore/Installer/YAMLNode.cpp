/*
 * Turns YAML text into a tree of plain nodes by pulling libyaml events one at a time. `parse`
 * steps over the stream and document events and hands the content event to `readNode`, which calls
 * itself for nested nodes and consumes events up to the matching end. All calls share one parser's
 * position, so each event is taken once and in order. A failure at any depth gives none for the
 * whole text, without a partial tree.
 */
#include "TorvelCore/Installer/YAMLNode.h"

#include <yaml.h>

#include <memory>
#include <set>

namespace torvel {

namespace {

class Parser {
public:
    // libyaml reads from the caller's buffer without copying it, so the text must outlive the
    // parser.
    explicit Parser(std::string_view text) {
        yaml_parser_initialize(&parser);
        yaml_parser_set_input_string(&parser, reinterpret_cast<const unsigned char*>(text.data()), text.size());
    }
    ~Parser() { yaml_parser_delete(&parser); }

    // The next event; false on a parse error.
    bool next(yaml_event_t& event) { return yaml_parser_parse(&parser, &event) == 1; }

private:
    yaml_parser_t parser{};
};

// A filled libyaml event owns heap memory. `valid` is set only after a successful read, so the
// destructor frees just the events that were filled, on early returns too.
struct Event {
    yaml_event_t raw{};
    bool valid = false;
    ~Event() {
        if (valid) yaml_event_delete(&raw);
    }
};

std::optional<YAMLNode> readNode(Parser& parser, const yaml_event_t& first, int depth);

std::optional<YAMLNode> readNode(Parser& parser, const yaml_event_t& first, int depth) {
    // Bounds the recursion so that deeply nested text cannot exhaust the stack; the root is depth
    // 0.
    if (depth > 256) return std::nullopt;
    YAMLNode node;
    switch (first.type) {
    case YAML_SCALAR_EVENT:
        if (first.data.scalar.anchor) return std::nullopt;
        // Only the text is kept, not the quoting or tag: `1` and `"1"` give the same node.
        node.value.assign(reinterpret_cast<const char*>(first.data.scalar.value), first.data.scalar.length);
        return node;
    case YAML_SEQUENCE_START_EVENT:
    case YAML_MAPPING_START_EVENT: {
        const bool mapping = first.type == YAML_MAPPING_START_EVENT;
        if (mapping ? first.data.mapping_start.anchor : first.data.sequence_start.anchor) return std::nullopt;
        node.kind = mapping ? YAMLNode::Kind::mapping : YAMLNode::Kind::sequence;
        std::set<std::string> keys;
        while (true) {
            Event event;
            if (!parser.next(event.raw)) return std::nullopt;
            event.valid = true;
            // Nested calls consume their own end events, so an end seen here closes this
            // collection.
            if (event.raw.type == YAML_SEQUENCE_END_EVENT || event.raw.type == YAML_MAPPING_END_EVENT) return node;
            std::optional<YAMLNode> child = readNode(parser, event.raw, depth + 1);
            if (!child) return std::nullopt;
            if (!mapping) {
                node.items.push_back(std::move(*child));
                continue;
            }
            // For `{a: 1, a: 2}` the second insert reports a duplicate, and the whole parse fails.
            if (child->kind != YAMLNode::Kind::scalar || !keys.insert(child->value).second) return std::nullopt;
            Event valueEvent;
            if (!parser.next(valueEvent.raw)) return std::nullopt;
            valueEvent.valid = true;
            std::optional<YAMLNode> value = readNode(parser, valueEvent.raw, depth + 1);
            if (!value) return std::nullopt;
            node.pairs.push_back({child->value, std::move(*value)});
        }
    }
    default: return std::nullopt;  // aliases and anything unexpected
    }
}

} // namespace

// Text without any document leaves `root` unset and gives none, just as a parse error does;
// `isEmptyDocument` tells the two apart.
std::optional<YAMLNode> YAMLNode::parse(std::string_view text) {
    Parser parser(text);
    std::optional<YAMLNode> root;
    int documents = 0;
    while (true) {
        Event event;
        if (!parser.next(event.raw)) return std::nullopt;
        event.valid = true;
        const yaml_event_type_t type = event.raw.type;
        if (type == YAML_STREAM_END_EVENT) break;
        if (type == YAML_STREAM_START_EVENT || type == YAML_DOCUMENT_END_EVENT) continue;
        if (type == YAML_DOCUMENT_START_EVENT) {
            if (++documents > 1) return std::nullopt;
            continue;
        }
        root = readNode(parser, event.raw, 0);
        if (!root) return std::nullopt;
    }
    return root;
}

bool YAMLNode::isEmptyDocument(std::string_view text) {
    Parser parser(text);
    while (true) {
        Event event;
        if (!parser.next(event.raw)) return false;
        event.valid = true;
        // Reached without content, as for text of comments only.
        if (event.raw.type == YAML_STREAM_END_EVENT) return true;
        if (event.raw.type == YAML_SCALAR_EVENT || event.raw.type == YAML_SEQUENCE_START_EVENT ||
            event.raw.type == YAML_MAPPING_START_EVENT || event.raw.type == YAML_ALIAS_EVENT) {
            return false;
        }
    }
}

// The pointer leads into `pairs` and is valid only while this node lives unchanged. Scalars and
// sequences have no pairs, so they give null.
const YAMLNode* YAMLNode::member(std::string_view key) const {
    for (const auto& [name, value] : pairs) {
        if (name == key) return &value;
    }
    return nullptr;
}

} // namespace torvel
