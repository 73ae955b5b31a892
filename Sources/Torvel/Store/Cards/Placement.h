#pragma once

#include <memory>
#include <string>

namespace torvel {

class PanelArrangement;
class PlacementHost;

// Where the cards sit: the panel's arrangement (the organisation copies, card moves, pins, homes
// and arrange undo), and the parking that keeps a card out of the needs-you plate.
class Placement {
public:
    explicit Placement(PlacementHost& host);
    ~Placement();
    Placement(const Placement&) = delete;
    Placement& operator=(const Placement&) = delete;

    PanelArrangement& arrangement() { return *arrangementValue; }
    const PanelArrangement& arrangement() const { return *arrangementValue; }
    // Made by the store's constructor, once the organisation it reads is in place.
    void makeArrangement();

    // A parked card keeps its place out of the needs-you plate until it is unparked.
    void parkSession(const std::string& sessionId);
    void unparkSession(const std::string& sessionId);

private:
    PlacementHost& host;
    std::unique_ptr<PanelArrangement> arrangementValue;
};

} // namespace torvel
