#pragma once

class QObject;

namespace torvel {

class StoreCards;

// What the terminal tab titles need of the store.
class TerminalTabTitlesHost {
public:
    virtual ~TerminalTabTitlesHost() = default;

    virtual StoreCards& cards() = 0;
    // New titles came: the cards' name inputs are rebuilt.
    virtual void rebuildSessionNameInputs() = 0;
    // What a read's result is handed back to the main thread on; a read that outlives it ends quietly.
    virtual QObject& context() = 0;
};

} // namespace torvel
