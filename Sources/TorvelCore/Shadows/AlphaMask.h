#pragma once

#include <vector>

namespace torvel {

// How much of each pixel a picture covers, from 0 to 1, row by row from the top-left pixel.
struct AlphaMask {
    int width = 0;
    int height = 0;
    std::vector<float> alpha;

    // A mask of the size that covers nothing.
    static AlphaMask clear(int width, int height);

    // A rounded rectangle `width` × `height` pixels with circular corners of `cornerRadius` (at most
    // half the shorter side), its top-left corner at (`left`, `top`) of a clear mask `maskWidth` ×
    // `maskHeight`; an edge pixel holds the share of it the shape covers.
    static AlphaMask roundedRectangle(int maskWidth, int maskHeight, double left, double top, double width,
                                      double height, double cornerRadius);

    // The coverage at a pixel; 0 outside the mask.
    float at(int x, int y) const;

    bool operator==(const AlphaMask&) const = default;
};

} // namespace torvel
