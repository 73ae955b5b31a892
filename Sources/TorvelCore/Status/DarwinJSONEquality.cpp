#include "TorvelCore/Status/DarwinJSONEquality.h"

#include <cstddef>
#include <string>

namespace torvel::DarwinJSONEquality {

namespace {

// The platform's reader hands booleans over as numbers, so true is 1 and false is 0.
bool isNumeric(const JSON& value) { return value.is_number() || value.is_boolean(); }

double numericValue(const JSON& value) {
    if (value.is_boolean()) return value.get<bool>() ? 1.0 : 0.0;
    return value.get<double>();
}

} // namespace

bool equalValues(const JSON& a, const JSON& b) {
    if (a.is_string() && b.is_string()) {
        // Texts are valid UTF-8 once parsed, and equal UTF-8 bytes are equal UTF-16 code units.
        return a.get_ref<const std::string&>() == b.get_ref<const std::string&>();
    }
    if (a.is_string() || b.is_string()) return false;
    if (a.is_null() || b.is_null()) return a.is_null() && b.is_null();
    if (a.is_object()) {
        if (!b.is_object() || a.size() != b.size()) return false;
        for (auto entry = a.begin(); entry != a.end(); ++entry) {
            const auto other = b.find(entry.key());
            if (other == b.end() || !equalValues(entry.value(), *other)) return false;
        }
        return true;
    }
    if (a.is_array()) {
        if (!b.is_array() || a.size() != b.size()) return false;
        for (std::size_t index = 0; index < a.size(); ++index) {
            if (!equalValues(a[index], b[index])) return false;
        }
        return true;
    }
    if (isNumeric(a)) return isNumeric(b) && numericValue(a) == numericValue(b);
    return false;
}

bool equal(const JSON& a, const JSON& b) {
    return a.is_object() && b.is_object() && equalValues(a, b);
}

} // namespace torvel::DarwinJSONEquality
