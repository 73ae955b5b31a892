#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace torvel {

// A YAML document read into plain nodes, enough to check a text edit of another program's file.
struct YAMLNode {
    enum class Kind { scalar, sequence, mapping };
    Kind kind = Kind::scalar;
    std::string value;                                  // a scalar's text
    // A pair of a node's own type would need the type complete here, which not every compiler allows.
    struct Member;
    std::vector<YAMLNode> items;  // a sequence's items
    std::vector<Member> pairs;    // a mapping's members, scalar keys only

    // None for text libyaml cannot parse, more than one document, anchors or aliases, keys that
    // are not scalars, or a key that appears twice in one mapping.
    static std::optional<YAMLNode> parse(std::string_view text);
    // An empty document.
    static bool isEmptyDocument(std::string_view text);

    const YAMLNode* member(std::string_view key) const;
};

struct YAMLNode::Member {
    std::string key;
    YAMLNode value;
};

} // namespace torvel
