#pragma once

#include "TorvelCore/Theme/ThemeFontRole.h"

#include <QFont>
#include <QString>

#include <string>
#include <optional>
#include <string_view>

// The app's own font family, registered from the app's resources on first use, with the system
// font standing in when its faces cannot be loaded. Its monospaced faces set the monospaced text
// everywhere, so that text reads the same whatever fonts the machine has. Sizes are the panel's logical pixels; fonts
// carry no letter tracking, which views apply from the role.
namespace torvel::TorvelFontBook {

inline constexpr const char* family = "Geist";
inline constexpr const char* monospacedFamily = "Geist Mono";
inline constexpr const char* resourceFolder = ":/Fonts";

// Registers every face found in the resource folder once, then probes for the Medium face.
bool available();
// The face for a weight name ("light", "regular", "medium", "semibold", "bold"); names are
// compared exactly and only the light weight has an italic face.
std::string faceName(std::string_view weightName, bool italic);

// The font of a text role; the monospaced role is the monospaced family's.
QFont font(ThemeFontRole role);
// The family at a size and weight, never italic; without the family the system font keeps the weight.
QFont font(double size, QFont::Weight weight);
// The monospaced family at a size and weight (regular, medium, semibold or bold, the nearest of them
// for others); without it the system's fixed font keeps the weight.
QFont monospacedFont(double size, QFont::Weight weight);

// The names the views use for font roles ("cardTitle") and weights ("semibold"); none for a role
// name it does not know, the regular weight for a weight name it does not know.
std::optional<ThemeFontRole> roleNamed(const QString& name);
QFont::Weight weightNamed(const QString& name);

} // namespace torvel::TorvelFontBook
