// Feeds arbitrary bytes to the app's reader of hook requests. Any crash, exception or sanitizer
// report is a finding; an event read twice must read the same.
#include "TorvelCore/Session/HookEvent.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

using namespace torvel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::optional<HookEvent> event = HookEvent::make(bytes);
    const std::optional<HookEvent> again = HookEvent::make(bytes);
    if (event.has_value() != again.has_value()) __builtin_trap();
    if (event && event->eventName.empty()) __builtin_trap();
    return 0;
}
