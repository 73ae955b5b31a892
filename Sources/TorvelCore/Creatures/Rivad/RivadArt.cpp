/*
 * Turns character grids of a rabbit into coloured runs, eye rectangles and painted bounds. The
 * grids are fixed text; frames parses them all on first use and keeps the result, and frame looks
 * one up by scene and key with a fallback. In parse, classify decides what each character paints,
 * runs are built row by row, and the eye cells are collected on the side and grouped at the end.
 */
#include "TorvelCore/Creatures/Rivad/RivadArt.h"

#include <algorithm>
#include <optional>
#include <set>
#include <utility>

namespace torvel::RivadArt {

namespace {

// A missing tone means the cell paints nothing; an eye cell carries a tone as well.
struct CellKind {
    std::optional<Tone> tone;
    bool eye = false;
};

CellKind classify(char cell) {
    switch (cell) {
    case '1': return {Tone::body, false};
    case '2': return {Tone::shade, false};
    // An eye is also painted as body, so the run passes beneath it unbroken and no hole is left
    // where the eye is drawn.
    case '3': return {Tone::body, true};
    case '7': return {Tone::patch, false};
    case '8': return {Tone::detail, false};
    // Covers the dot and also the 6 of the desk rows: neither paints, so the desk adds no runs and
    // does not stretch the bounds.
    default: return {};
    }
}

// Groups of eye cells joined through their side neighbours, each as its bounding rectangle.
std::vector<CreatureRect> eyeRectangles(const std::set<std::pair<int, int>>& cells) {
    std::vector<CreatureRect> eyes;
    // A flood fill over a working copy: each round takes one remaining cell and removes everything
    // connected to it, so the loop ends when no cell is left.
    std::set<std::pair<int, int>> left = cells;
    while (!left.empty()) {
        std::vector<std::pair<int, int>> stack{*left.begin()};
        left.erase(left.begin());
        int minRow = stack.front().first, maxRow = minRow, minCol = stack.front().second, maxCol = minCol;
        while (!stack.empty()) {
            const auto [row, col] = stack.back();
            stack.pop_back();
            minRow = std::min(minRow, row);
            maxRow = std::max(maxRow, row);
            minCol = std::min(minCol, col);
            maxCol = std::max(maxCol, col);
            // Diagonal cells are not neighbours, so two eyes that touch only at a corner stay
            // separate.
            for (const auto& next : {std::pair{row - 1, col}, std::pair{row + 1, col}, std::pair{row, col - 1},
                                     std::pair{row, col + 1}}) {
                // Erasing at the moment of pushing ensures that a cell is stacked once, even when
                // several neighbours reach it.
                if (left.erase(next) > 0) stack.push_back(next);
            }
        }
        // Column becomes x and row becomes y, and the + 1 counts both end cells. The eye in column
        // 6 over rows 7 and 8 of work frame a gives x 6, y 7, width 1, height 2.
        eyes.push_back(CreatureRect{static_cast<double>(minCol), static_cast<double>(minRow),
                                    static_cast<double>(maxCol - minCol + 1), static_cast<double>(maxRow - minRow + 1)});
    }
    // The set yields groups by their topmost row, so sorting by x is what puts the left eye first
    // when the eyes sit at different heights. Groups with equal x keep the upper one first.
    std::stable_sort(eyes.begin(), eyes.end(), [](const CreatureRect& a, const CreatureRect& b) { return a.x < b.x; });
    return eyes;
}

using Grid = std::vector<std::string_view>;

// The sleeping, resting, typing and alarmed rabbit. The work frames keep rows 13 to 15 for the desk.
const std::map<ZovuvScene, std::map<std::string, Grid>>& builtInGrids() {
    // The views point at string literals, so they stay valid without copies. Work frames b and c
    // differ from a only in rows 10 and 11, and d only in the ear rows 2 to 4; an edit to the
    // shared head must be repeated in all four or it will jump between frames. Each scene needs a
    // frame a, which frame falls back to.
    static const std::map<ZovuvScene, std::map<std::string, Grid>> table{
        {ZovuvScene::sleep,
         {{"a",
           {"................", "................", "................", "..........11....", "..........181...",
            "..........181...", "......11111112..", "....1111111112..", "...11111111112..", "...11331133112..",
            "..111777771112..", "..211177711112..", "...22111111122..", "....222..222....", "................",
            "................"}}}},
        {ZovuvScene::atEase,
         {{"a",
           {"................", "................", ".....11.........", ".....18....112..", ".....18..181.2..",
            ".....18..81..2..", ".....111112.....", "....11111112....", "....11311312....", "....11311312....",
            ".....111112.....", "....11777712....", "...1117777112...", "..22211..11222..", "................",
            "................"}}}},
        {ZovuvScene::work,
         {{"a",
           {"................", ".....11...11....", ".....18..181....", ".....18..81.....", ".....18..81.....",
            ".....111112.....", "....11111112....", "....11311312....", "....11311312....", ".....111112.....",
            "....11777712....", "...1122222212...", ".....11..11.....", "6666666666666666", "6666666666666666",
            "6666666666666666"}},
          {"b",
           {"................", ".....11...11....", ".....18..181....", ".....18..81.....", ".....18..81.....",
            ".....111112.....", "....11111112....", "....11311312....", "....11311312....", ".....111112.....",
            "...111777712....", ".....22222212...", ".....11..11.....", "6666666666666666", "6666666666666666",
            "6666666666666666"}},
          {"c",
           {"................", ".....11...11....", ".....18..181....", ".....18..81.....", ".....18..81.....",
            ".....111112.....", "....11111112....", "....11311312....", "....11311312....", ".....111112.....",
            "....117777112...", "...11222222.....", ".....11..11.....", "6666666666666666", "6666666666666666",
            "6666666666666666"}},
          {"d",
           {"................", ".....11...11....", ".....18...18....", ".....18...18....", ".....18...18....",
            ".....111112.....", "....11111112....", "....11311312....", "....11311312....", ".....111112.....",
            "....11777712....", "...1122222212...", ".....11..11.....", "6666666666666666", "6666666666666666",
            "6666666666666666"}}}},
        {ZovuvScene::alert,
         {{"a",
           {"................", "................", "................", "................", "................",
            ".....11..11.....", ".....18..81.....", "....1111111.....", "...111111112....", "...113111312....",
            "...113111312....", "...117777712....", "...111111112....", "...2222.2222....", "................",
            "................"}},
          {"b",
           {".....11..11.....", ".....18..81.....", ".....18..81.....", ".....18..81.....", ".....111111.....",
            "....11111112....", "....11311312....", "....11311312....", ".....111112.....", "....11777712....",
            "....11777712....", "....11777712....", ".....11..11.....", "....222..222....", "................",
            "................"}},
          {"c",
           {".....11..11.....", ".....18..81.....", ".....18..81.....", "...1.18..81.....", "...11111111.....",
            "....11111112....", "....11311312....", "....11311312....", ".....111112.....", "....11777712....",
            ".....1777712....", "....11777712....", ".....11..11.....", "....222..222....", "................",
            "................"}}}},
    };
    return table;
}

} // namespace

// Makes one pass over the rows, left to right. The row "....11311312...." yields a body run at
// column 4 of width 7, then a shade run at column 11 of width 1, and eye cells in columns 6 and 9.
// Rows may differ in length, since each is read to its own end.
Frame parse(std::span<const std::string_view> rows) {
    Frame frame;
    std::set<std::pair<int, int>> eyeCells;
    bool painted = false;
    int minRow = 0, maxRow = 0, minCol = 0, maxCol = 0;
    int row = 0;
    for (std::string_view line : rows) {
        std::optional<Run> open;
        for (int col = 0; col < static_cast<int>(line.size()); ++col) {
            const CellKind kind = classify(line[static_cast<std::size_t>(col)]);
            if (kind.eye) eyeCells.emplace(row, col);
            if (kind.tone) {
                // The first painted cell sets all four edges; starting from 0 instead would pull
                // the bounds to the top left corner.
                if (!painted) {
                    minRow = maxRow = row;
                    minCol = maxCol = col;
                    painted = true;
                }
                minRow = std::min(minRow, row);
                maxRow = std::max(maxRow, row);
                minCol = std::min(minCol, col);
                maxCol = std::max(maxCol, col);
            }
            // An unpainted cell has no tone and so never equals the open run's tone, which makes a
            // gap end the run just as a colour change does.
            if (open && kind.tone == open->tone) {
                ++open->width;
                continue;
            }
            if (open) frame.runs.push_back(*open);
            open.reset();
            if (kind.tone) open = Run{row, col, 1, *kind.tone};
        }
        // A run that reaches the end of the row has met no cell to close it. Since open is
        // declared per row, runs never continue into the next one.
        if (open) frame.runs.push_back(*open);
        ++row;
    }
    // Without a painted cell the bounds keep the default of Frame rather than a false 1 by 1 box.
    // For work frame a they are x 3, y 1, width 10, height 12, which leaves out the desk.
    if (painted) {
        frame.bounds = CreatureRect{static_cast<double>(minCol), static_cast<double>(minRow),
                                    static_cast<double>(maxCol - minCol + 1), static_cast<double>(maxRow - minRow + 1)};
    }
    frame.eyes = eyeRectangles(eyeCells);
    return frame;
}

const std::map<ZovuvScene, std::map<std::string, std::vector<std::string_view>>>& grids() { return builtInGrids(); }

const std::map<ZovuvScene, std::map<std::string, Frame, std::less<>>>& frames() {
    // Initialised once, on the first call, and never changed afterwards, so references into it
    // stay valid across calls. The transparent comparator std::less<> lets frame search with a
    // string_view without building a string.
    static const std::map<ZovuvScene, std::map<std::string, Frame, std::less<>>> parsed = [] {
        std::map<ZovuvScene, std::map<std::string, Frame, std::less<>>> table;
        for (const auto& [scene, keyed] : grids())
            for (const auto& [key, rows] : keyed) table[scene][key] = parse(rows);
        return table;
    }();
    return parsed;
}

// Never fails: an unknown key gives frame a of the scene, so "z" for work returns the same frame
// as "a", and an unknown scene gives an empty frame.
const Frame& frame(ZovuvScene scene, std::string_view key) {
    // Static because the function returns a reference, which must outlive the call.
    static const Frame empty;
    const auto sceneFrames = frames().find(scene);
    if (sceneFrames == frames().end()) return empty;
    const auto& keyed = sceneFrames->second;
    if (const auto found = keyed.find(key); found != keyed.end()) return found->second;
    if (const auto standing = keyed.find("a"); standing != keyed.end()) return standing->second;
    return empty;
}

} // namespace torvel::RivadArt
