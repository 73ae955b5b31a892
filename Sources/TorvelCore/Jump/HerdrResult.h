#pragma once

#include "TorvelCore/Jump/JumpFailure.h"

#include <string>
#include <utility>
#include <variant>

namespace torvel {

// A herdr exchange that failed for a reason outside the jump vocabulary: the request could not
// be written as JSON (text that is not UTF-8, say).
struct HerdrOtherError {
    std::string description;

    bool operator==(const HerdrOtherError&) const = default;
};

// What a herdr request gives: its value, a `JumpFailure` whose sentence the user reads, or
// another error. Nothing is thrown.
template <typename T>
class HerdrResult {
public:
    HerdrResult(T value) : state(std::move(value)) {}
    HerdrResult(JumpFailure failure) : state(std::move(failure)) {}
    HerdrResult(HerdrOtherError error) : state(std::move(error)) {}

    bool hasValue() const { return std::holds_alternative<T>(state); }
    const T& value() const { return std::get<T>(state); }
    T& value() { return std::get<T>(state); }
    const JumpFailure* failure() const { return std::get_if<JumpFailure>(&state); }
    const HerdrOtherError* otherError() const { return std::get_if<HerdrOtherError>(&state); }

    // The same error for a result of another type; only for a result without a value.
    template <typename U>
    HerdrResult<U> error() const {
        if (const JumpFailure* jump = failure()) return *jump;
        return *otherError();
    }

    bool operator==(const HerdrResult&) const = default;

private:
    std::variant<T, JumpFailure, HerdrOtherError> state;
};

// The value of a request that answers nothing but its success.
struct HerdrDone {
    bool operator==(const HerdrDone&) const = default;
};

} // namespace torvel
