#pragma once

// The host facts the core reads through its injected inputs, set once at start-up before the
// application runs.
namespace torvel::HostInputs {

// The current user's home folder, and the custom agents read from the settings on every call.
void install();

} // namespace torvel::HostInputs
