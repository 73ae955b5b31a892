#include "Torvel/AppIntents/ShortcutRunCenter.h"

namespace torvel {

ShortcutRunCenter ShortcutRunCenter::standIn() {
    ShortcutRunCenter center;
    center.inFlightProcessId = [] { return std::int32_t(0); };
    return center;
}

} // namespace torvel
