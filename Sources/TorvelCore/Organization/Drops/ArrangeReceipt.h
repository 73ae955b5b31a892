#pragma once

#include "TorvelCore/Organization/Drops/ArrangeField.h"
#include "TorvelCore/Organization/Drops/ArrangeSubject.h"
#include "TorvelCore/Organization/Drops/ArrangeValue.h"
#include "TorvelCore/Organization/Drops/ArrangeWords.h"
#include "TorvelCore/Organization/Document/OrganizationEnvelope.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace torvel {

// The read of one field of the document.
ArrangeValue arrangeValue(const OrganizationEnvelope& document, const ArrangeField& of);
// The document with one field set; a value of the other kind changes nothing.
OrganizationEnvelope setting(const OrganizationEnvelope& document, const ArrangeValue& value, const ArrangeField& for_);

// One arrangement's fields before and after, to undo it while nobody has changed them since.
struct ArrangeReceipt {
    ArrangeSubject subject;
    std::optional<std::string> origin;
    std::optional<std::string> destination;
    std::map<ArrangeField, ArrangeValue> before;
    std::map<ArrangeField, ArrangeValue> after;

    // None when the fields did not change.
    static std::optional<ArrangeReceipt> capture(const ArrangeSubject& subject, std::optional<std::string> origin,
                                                 std::optional<std::string> destination,
                                                 const std::vector<ArrangeField>& fields,
                                                 const OrganizationEnvelope& from, const OrganizationEnvelope& to);

    // Whether every recorded after value is still current.
    bool holds(const std::function<ArrangeValue(const ArrangeField&)>& reading) const;
    bool holds(const OrganizationEnvelope& on) const;

    // This older receipt with a newer one of the same card: older befores, newer afters; none when
    // the two cancel out; the newer receipt as it is when they concern different subjects.
    std::optional<ArrangeReceipt> merging(const ArrangeReceipt& newer) const;

    // The document with every before value written back; none when the receipt no longer holds.
    std::optional<OrganizationEnvelope> restoring(const OrganizationEnvelope& document) const;

    // The groups whose card order the receipt changes, ascending.
    std::vector<std::string> reseatedGroups() const;

    ArrangeWords words() const;

    bool operator==(const ArrangeReceipt&) const = default;
};

} // namespace torvel
