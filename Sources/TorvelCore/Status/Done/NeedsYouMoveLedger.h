#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>

namespace torvel {

// Which cards arrive on the needs-you plate while the session list is on screen, so the list can
// slide them there from where they stood. Cards standing when the list opened, cards the list
// never drew elsewhere and cards the user is engaged with do not arrive.
class NeedsYouMoveLedger {
public:
    using Ids = std::set<std::string>;

    // The list came on screen with these cards standing on the plate.
    void seed(Ids standing) { plateObserved = std::move(standing); }
    // One observation of the plate; says whether the arriving cards or the token changed. Only
    // new standers that `announces` passes arrive: the list drew them elsewhere and the user is
    // not engaged with them. It is asked about new standers alone.
    bool observe(const Ids& standing, const std::function<bool(const std::string& id)>& announces);
    // Announces the cards as arriving: always a new token.
    void moved(const Ids& ids);
    // The list left the screen; says whether the arriving cards changed.
    bool forget();

    const Ids& arrivingIds() const { return arriving; }
    std::int64_t moveToken() const { return token; }
    const std::optional<Ids>& observed() const { return plateObserved; }

private:
    std::optional<Ids> plateObserved;
    Ids arriving;
    std::int64_t token = 0;
};

} // namespace torvel
