#pragma once

#include "TorvelCore/Presentation/BootJingle.h"
#include "TorvelCore/Settings/UserDefaults.h"

#include <optional>
#include <vector>

namespace torvel {

// The start-up sound picker's rules: its choices, what it shows and what a pick stores.
namespace StartupSoundPicker {

// A jingle, or none for off.
using Choice = std::optional<BootJingle>;

// One per jingle in the picker's order, then off.
std::vector<Choice> options();
// Off when "soundBoot" is false, else the stored jingle (sunrise when unrecognised).
Choice shown(const UserDefaults& defaults);
// Off stores false under "soundBoot" and keeps the jingle; a jingle stores true and its raw value.
void write(const Choice& choice, UserDefaults& defaults);

} // namespace StartupSoundPicker

} // namespace torvel
