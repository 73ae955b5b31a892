#include "Torvel/HotKeys/KeyCodeTable.h"

#include "Torvel/HotKeys/ShortcutBinding.h"

#include <xcb/xproto.h>

#include <array>
#include <utility>

namespace torvel::KeyCodeTable {
namespace {

// Virtual key code → keysym. Letters are the lower-case keysyms, which is what the keyboard
// map lists at the unshifted level.
constexpr std::array<std::pair<std::uint16_t, std::uint32_t>, 68> keysyms{{
    {0, 'a'}, {1, 's'}, {2, 'd'}, {3, 'f'}, {4, 'h'}, {5, 'g'}, {6, 'z'}, {7, 'x'}, {8, 'c'}, {9, 'v'},
    {11, 'b'}, {12, 'q'}, {13, 'w'}, {14, 'e'}, {15, 'r'}, {16, 'y'}, {17, 't'},
    {18, '1'}, {19, '2'}, {20, '3'}, {21, '4'}, {22, '6'}, {23, '5'},
    {24, '='}, {25, '9'}, {26, '7'}, {27, '-'}, {28, '8'}, {29, '0'},
    {30, ']'}, {31, 'o'}, {32, 'u'}, {33, '['}, {34, 'i'}, {35, 'p'},
    {37, 'l'}, {38, 'j'}, {39, '\''}, {40, 'k'}, {41, ';'}, {42, '\\'}, {43, ','}, {44, '/'},
    {45, 'n'}, {46, 'm'}, {47, '.'},
    {49, ' '}, {50, '`'},
    {96, 0xffc2},  // F5
    {97, 0xffc3},  // F6
    {98, 0xffc4},  // F7
    {99, 0xffc0},  // F3
    {100, 0xffc5}, // F8
    {101, 0xffc6}, // F9
    {103, 0xffc8}, // F11
    {109, 0xffc7}, // F10
    {111, 0xffc9}, // F12
    {118, 0xffc1}, // F4
    {120, 0xffbf}, // F2
    {122, 0xffbe}, // F1
    // Unnamed keys a recorded binding may still hold.
    {36, 0xff0d},  // Return
    {48, 0xff09},  // Tab
    {51, 0xff08},  // Delete erases backwards: BackSpace
    {53, 0xff1b},  // Escape
    {123, 0xff51}, // Left
    {124, 0xff53}, // Right
    {125, 0xff54}, // Down
    {126, 0xff52}, // Up
}};

} // namespace

std::optional<std::uint32_t> keysym(std::uint16_t keyCode) {
    for (const auto& [code, symbol] : keysyms) {
        if (code == keyCode) return symbol;
    }
    return std::nullopt;
}

std::optional<std::uint16_t> keyCode(std::uint32_t symbol) {
    for (const auto& [code, named] : keysyms) {
        if (named == symbol) return code;
    }
    return std::nullopt;
}

std::uint16_t x11Modifiers(std::uint64_t modifiers) {
    std::uint16_t mask = 0;
    if (modifiers & ShortcutBinding::command) mask |= XCB_MOD_MASK_4;
    if (modifiers & ShortcutBinding::control) mask |= XCB_MOD_MASK_CONTROL;
    if (modifiers & ShortcutBinding::option) mask |= XCB_MOD_MASK_1;
    if (modifiers & ShortcutBinding::shift) mask |= XCB_MOD_MASK_SHIFT;
    return mask;
}

} // namespace torvel::KeyCodeTable
