#pragma once

namespace torvel {

class StoreCards;

// What the prompt backfill needs of the store: the cards, and the save of a card it wrote after
// the event that asked for it.
class ClinePromptBackfillHost {
public:
    virtual ~ClinePromptBackfillHost() = default;

    virtual StoreCards& cards() = 0;
    virtual void scheduleSave() = 0;
};

} // namespace torvel
