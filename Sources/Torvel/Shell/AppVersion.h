#pragma once

#include <string>

// The app's version strings, fixed at build time.
namespace torvel::AppVersion {

// The marketing version ("1.4.2"); "1.0" when the build gave none.
std::string current();
// The build number; "0" when the build gave none.
std::string build();

} // namespace torvel::AppVersion
