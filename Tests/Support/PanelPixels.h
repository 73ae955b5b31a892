#pragma once

#include <QColor>
#include <QImage>

#include <cstdlib>
#include <utility>
#include <vector>

// What a grab of the panel shows, read the way its tests look for cards.
namespace torvel::testing {

// The open list as the user sees it: runs of card faces down one column of the panel.
inline std::vector<std::pair<int, int>> cardRuns(const QImage& shot, int x, const QColor& face) {
    std::vector<std::pair<int, int>> runs;
    int start = -1;
    for (int y = 0; y <= shot.height(); ++y) {
        const QColor pixel = y < shot.height() ? shot.pixelColor(x, y) : QColor();
        const bool onFace = y < shot.height() && std::abs(pixel.red() - face.red()) <= 4 &&
                            std::abs(pixel.green() - face.green()) <= 4 && std::abs(pixel.blue() - face.blue()) <= 4;
        if (onFace && start < 0) start = y;
        if (!onFace && start >= 0) {
            if (y - start >= 40) runs.emplace_back(start, y);
            start = -1;
        }
    }
    return runs;
}

// The plainly green pixels of a band of rows, left of x: the working colour's dot and word.
inline int greenPixels(const QImage& shot, std::pair<int, int> rows, int right) {
    int found = 0;
    for (int y = rows.first; y < rows.second; ++y) {
        for (int x = 0; x < right; ++x) {
            const QColor pixel = shot.pixelColor(x, y);
            if (pixel.green() > pixel.red() + 60 && pixel.green() > pixel.blue() + 20) ++found;
        }
    }
    return found;
}

} // namespace torvel::testing
