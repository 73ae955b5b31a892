#pragma once

#include <string>

namespace torvel {

// How the undo notice words an arrangement: a card moved into `destination`, a card moved in its
// group, or a group moved.
struct ArrangeWords {
    enum class Kind { moved, cardMoved, groupMoved };

    Kind kind = Kind::cardMoved;
    std::string destination;  // for `moved`

    bool operator==(const ArrangeWords&) const = default;
};

} // namespace torvel
