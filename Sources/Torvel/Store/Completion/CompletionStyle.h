#pragma once

namespace torvel {

class UserDefaults;

// How a finished session is announced on the island, from the notification settings.
enum class CompletionStyle { expand, glance, off };

// The style setting, or the older auto-expand switch where the style was never chosen.
CompletionStyle completionStyle(const UserDefaults& defaults);

} // namespace torvel
