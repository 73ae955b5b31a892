#pragma once

#include "TorvelCore/NeedsYouShortcut/NeedsYouShortcutLedger.h"
#include "TorvelCore/Session/CardRevisions.h"
#include "TorvelCore/Session/SessionSnapshot.h"

#include <map>
#include <set>
#include <string>

namespace torvel {

// What the needs-you command asks of the store that holds the cards.
class NeedsYouShortcutHost {
public:
    using Sessions = std::map<std::string, SessionSnapshot>;

    virtual ~NeedsYouShortcutHost() = default;
    virtual const Sessions& cards() const = 0;
    // The cards' revisions, which say whether any card moved since a look.
    virtual const CardRevisions& revisions() const = 0;
    virtual std::set<std::string> hiddenIds() const = 0;
    // The store's ledger, which other topics mark standing.
    virtual NeedsYouShortcutLedger& ledger() = 0;
    // Quiet hours, or another reason of the quiet state, hold now.
    virtual bool quiet() const = 0;
};

} // namespace torvel
