/*
 * Forwards each call to the matching V8Value factory, moving text and containers in. The number
 * helpers differ in kind: num(1) makes a floating-point value and integer(1) an integer, which
 * V8ValueWriter writes under different tags.
 */
#pragma once

#include "TorvelCore/Claudechat/V8Value.h"

#include <cstdint>
#include <string>

// Short spellings of V8 values for tests: obj({{"k", str("v")}}), arr({num(1)}).
namespace torvel::testing::V8Literals {

inline V8Value obj(V8Value::Entries entries) { return V8Value::object(std::move(entries)); }
inline V8Value arr(V8Value::Elements elements) { return V8Value::array(std::move(elements)); }
inline V8Value str(std::string text) { return V8Value::string(std::move(text)); }
inline V8Value num(double value) { return V8Value::floatingPoint(value); }
inline V8Value integer(std::int64_t value) { return V8Value::integer(value); }
inline V8Value boolean(bool value) { return V8Value::boolean(value); }
inline V8Value null() { return V8Value::null(); }

} // namespace torvel::testing::V8Literals
