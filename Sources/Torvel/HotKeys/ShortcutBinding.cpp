/*
 * Turns a recorded combination into the text shown to the user and its modifier flags into the
 * bits that hot-key registration takes. Both work from the same four flags. Key names come from a
 * fixed table, except that the space bar takes its name from the chosen language when a whole
 * combination is shown.
 */
#include "Torvel/HotKeys/ShortcutBinding.h"

#include "Torvel/HotKeys/KeyNames.h"

#include <array>
#include <string_view>
#include <utility>

namespace torvel {

namespace {

// Virtual key codes of the ANSI layout's letters, digits and punctuation, then function keys.
constexpr std::array<std::pair<std::uint16_t, std::string_view>, 60> keyNames{{
    {0, "A"},   {1, "S"},   {2, "D"},   {3, "F"},    {4, "H"},   {5, "G"},   {6, "Z"},   {7, "X"},
    {8, "C"},   {9, "V"},   {11, "B"},  {12, "Q"},   {13, "W"},  {14, "E"},  {15, "R"},  {16, "Y"},
    {17, "T"},  {18, "1"},  {19, "2"},  {20, "3"},   {21, "4"},  {22, "6"},  {23, "5"},  {24, "="},
    {25, "9"},  {26, "7"},  {27, "-"},  {28, "8"},   {29, "0"},  {30, "]"},  {31, "O"},  {32, "U"},
    {33, "["},  {34, "I"},  {35, "P"},  {37, "L"},   {38, "J"},  {39, "'"},  {40, "K"},  {41, ";"},
    {42, "\\"}, {43, ","},  {44, "/"},  {45, "N"},   {46, "M"},  {47, "."},  {49, "Space"}, {50, "`"},
    {96, "F5"}, {97, "F6"}, {98, "F7"}, {99, "F3"},  {100, "F8"}, {101, "F9"}, {103, "F11"}, {109, "F10"},
    {111, "F12"}, {118, "F4"}, {120, "F2"}, {122, "F1"},
}};

constexpr std::uint16_t spaceKeyCode = 49;

} // namespace

std::string ShortcutBinding::displayString(const KeyNames& names) const {
    std::string text;
    for (const auto& [flag, name] : {std::pair{control, names.control}, std::pair{option, names.alt},
                                     std::pair{shift, names.shift}, std::pair{command, names.super}}) {
        // Each modifier brings its own trailing "+", so the key name can follow directly and a
        // bare key gets no separator. Control and option with code 34 read "Strg+Alt+I" in German.
        if (modifiers & flag) (text += name) += '+';
    }
    return text + (keyCode == spaceKeyCode ? std::string(names.space) : keyCodeToString(keyCode));
}

std::string ShortcutBinding::keyCodeToString(std::uint16_t keyCode) {
    // The codes have gaps, so they cannot serve as an index: 10 is not listed and gives "?".
    for (const auto& [code, name] : keyNames) {
        if (code == keyCode) return std::string(name);
    }
    return "?";
}

// Control and option, 0xC0000, give 0x1000 | 0x800 = 0x1800.
std::uint32_t ShortcutBinding::carbonModifiers(std::uint32_t from) {
    std::uint32_t carbon = 0;
    if (from & command) carbon |= 0x100;
    if (from & shift) carbon |= 0x200;
    if (from & option) carbon |= 0x800;
    if (from & control) carbon |= 0x1000;
    return carbon;
}

} // namespace torvel
