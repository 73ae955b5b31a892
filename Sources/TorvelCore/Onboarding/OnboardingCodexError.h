#pragma once

namespace torvel {

// Why the first-run window's Codex switch did not end where the user put it.
enum class OnboardingCodexError { connect, disconnect };

} // namespace torvel
