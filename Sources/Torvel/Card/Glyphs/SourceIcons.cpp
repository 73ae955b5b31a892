/*
 * Turns a source identifier into an icon, either the drawing a table assigns to it or a coloured
 * tile with its first letter. Identifiers go through iconFile to a base name, cliIconURL makes
 * that a resource path, and VectorArt reads and draws it; when there is no name or no readable
 * drawing, monogramIcon paints the tile. cliIcon and settingsSourceTile each keep a static map of
 * finished images under cacheKey, and the second falls back on the first. The maps have no lock
 * and never drop an entry.
 */
#include "Torvel/Card/Glyphs/SourceIcons.h"

#include "Torvel/Card/Glyphs/VectorArt.h"
#include "TorvelCore/Text/Text.h"
#include "TorvelCore/Theme/TorvelTheme.h"

#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <unordered_map>

namespace torvel::SourceIcons {

namespace {

// Several identifiers may share one drawing: "traecn" and "traecli" both give "trae". The views
// point at string literals, so they stay valid for the whole run.
const std::unordered_map<std::string_view, std::string_view>& cliIconFiles() {
    static const std::unordered_map<std::string_view, std::string_view> table{
        {"claude", "claude"},       {"codex", "codex"},           {"gemini", "gemini"},
        {"antigravity", "antigravity"}, {"google-antigravity", "gemini"}, {"cursor", "cursor"},
        {"cursor-cli", "cursor"},   {"trae", "trae"},             {"traecn", "trae"},
        {"traecli", "trae"},        {"traecli-next", "trae"},     {"copilot", "copilot"},
        {"qoder", "qoder"},         {"qoder-cli", "qoder"},       {"qoderwork", "qoder"},
        {"droid", "factory"},       {"codebuddy", "codebuddy"},   {"codybuddycn", "codebuddy"},
        {"stepfun", "stepfun"},     {"workbuddy", "workbuddy"},   {"hermes", "hermes"},
        {"qwen", "qwen"},           {"kimi", "kimi"},             {"pi", "pi"},
        {"omp", "pi"},              {"opencode", "opencode"},     {"cline", "cline"},
        {"kiro", "kiro"},           {"openclaw", "openclaw"},     {"cowork", "cowork"},
    };
    return table;
}

struct AppearancePair {
    std::string_view light;
    std::string_view dark;
};

// Consulted before cliIconFiles. A source listed here also needs a row there if it is to keep an
// icon when the chosen variant is absent from the resources, as "cowork" does.
const std::unordered_map<std::string_view, AppearancePair>& cliIconAppearanceVariants() {
    static const std::unordered_map<std::string_view, AppearancePair> table{{"cowork", {"cowork-light", "cowork"}}};
    return table;
}

// The drawing a settings tile takes its glyph from, and the glyph's side as a share of the tile.
struct TileArt {
    std::string_view file;
    double box;
};

// "claudechat" has a row here but none in cliIconFiles, so if its glyph can't be drawn, the
// cliIcon fallback gives it a monogram.
const std::unordered_map<std::string_view, TileArt>& settingsTileArt() {
    static const std::unordered_map<std::string_view, TileArt> table{{"cowork", {"cowork", 0.845}},
                                                                     {"claudechat", {"claude", 0.65}}};
    return table;
}

QString cliIconURL(std::string_view base) {
    return QStringLiteral(":/cli-icons/") + QString::fromUtf8(base.data(), static_cast<qsizetype>(base.size())) +
           QStringLiteral(".svg");
}

// Worked through for size 16 at scale 2: side is 32 pixels, the canvas 128, the margin 2.56, the
// corner radius 28.16 and the letter 74 pixels high. All measures are shares of the canvas, so the
// tile looks alike at every size.
QImage monogramIcon(std::string_view source, double size, double scale) {
    // Drawn at four times the pixels asked for and scaled down, for clean edges at chip sizes.
    const int side = std::max(1, static_cast<int>(std::ceil(size * scale)));
    const double canvas = side * 4.0;
    QImage tile(QSize(static_cast<int>(canvas), static_cast<int>(canvas)), QImage::Format_ARGB32_Premultiplied);
    tile.fill(Qt::transparent);
    QPainter painter(&tile);
    painter.setRenderHint(QPainter::Antialiasing);
    // monogramHue gives a share of the circle while colorFromHSB is handed degrees, hence the 360.
    // Saturation and brightness are fixed, so tiles differ only in hue and letter.
    const ThemeColor hue = TorvelTheme::colorFromHSB(monogramHue(source) * 360.0, 0.55, 0.72);
    QPainterPath clip;
    const double inset = 0.02 * canvas;
    clip.addRoundedRect(QRectF(inset, inset, canvas - 2 * inset, canvas - 2 * inset), 0.22 * canvas, 0.22 * canvas);
    painter.fillPath(clip, QColor::fromRgbF(hue.red, hue.green, hue.blue, 1));
    const QString letter = QString::fromStdString(monogramLetter(source));
    // An identifier made only of dots has no letter and leaves a plain coloured tile.
    if (!letter.isEmpty()) {
        QFont font;
        font.setPixelSize(static_cast<int>(0.58 * canvas));
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(QRectF(0, 0, canvas, canvas), Qt::AlignCenter, letter);
    }
    painter.end();
    QImage scaled = tile.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Set last, so that all the drawing above works in raw pixels; a 32-pixel image at scale 2
    // then lays out as 16 points.
    scaled.setDevicePixelRatio(scale);
    return scaled;
}

} // namespace

// For "cowork" in light mode this tries "cowork-light" and, if that resource does not exist, falls
// through to the plain table's "cowork". Only variants are checked for existence; a name from the
// plain table is returned unchecked, so callers must cope with a drawing that fails to load.
std::optional<std::string> iconFile(std::string_view source, bool dark) {
    if (const auto pair = cliIconAppearanceVariants().find(source); pair != cliIconAppearanceVariants().end()) {
        const std::string_view chosen = dark ? pair->second.dark : pair->second.light;
        if (QFile::exists(cliIconURL(chosen))) return std::string(chosen);
    }
    if (const auto file = cliIconFiles().find(source); file != cliIconFiles().end()) return std::string(file->second);
    return std::nullopt;
}

// Looks at the tables alone, not at the resources, so true does not promise that iconResource
// returns an address.
bool hasShippedCLIIcon(std::string_view source) {
    return cliIconFiles().contains(source) || cliIconAppearanceVariants().contains(source);
}

std::string monogramLetter(std::string_view source) {
    std::size_t begin = 0;
    std::size_t end = source.size();
    while (begin < end && source[begin] == '.') ++begin;
    while (end > begin && source[end - 1] == '.') --end;
    const std::string first = Text::graphemePrefix(source.substr(begin, end - begin), 1);
    return Text::uppercased(first);
}

double monogramHue(std::string_view source) {
    std::uint64_t h = 0;
    // The remainder keeps h below 2^31, so the next multiplication by 31 fits easily in 64 bits.
    // For "pi": 112 * 31 + 105 = 3577, which leaves 337 after division by 360, a hue of about
    // 0.936.
    for (char32_t scalar : Text::scalars(source)) h = (h * 31 + scalar) % (std::uint64_t{1} << 31);
    return static_cast<double>(h % 360) / 360.0;
}

std::string cacheKey(std::string_view source, double size) {
    std::int64_t whole = 0;
    if (std::isnan(size)) {
        whole = 0;
    } else if (size >= 9.2e18) {
        whole = std::numeric_limits<std::int64_t>::max();
    } else if (size <= -9.2e18) {
        whole = std::numeric_limits<std::int64_t>::min();
    } else {
        whole = static_cast<std::int64_t>(std::trunc(size));
    }
    return std::string(source) + "_" + std::to_string(whole);
}

QImage cliIcon(std::string_view source, double size, double scale) {
    static std::unordered_map<std::string, QImage> cliIconCache;
    const std::string key = cacheKey(source, size);
    if (const auto found = cliIconCache.find(key); found != cliIconCache.end()) return found->second;
    // The key uses the size as given, but drawing uses this clamped side, which bounds the memory
    // one icon can take and keeps NaN out of the pixel arithmetic.
    const double side = std::isfinite(size) ? std::clamp(size, 1.0, 512.0) : 1.0;
    QImage image;
    if (const auto file = iconFile(source)) {
        if (const auto art = VectorArt::load(cliIconURL(*file))) {
            const int pixels = std::max(1, static_cast<int>(std::ceil(side * scale)));
            image = art->render(QSize(pixels, pixels));
            image.setDevicePixelRatio(scale);
        }
    }
    // Covers both an identifier without a drawing and a drawing that failed to load. The monogram
    // is cached too, so a failed load is not tried again for that key.
    if (image.isNull()) image = monogramIcon(source, side, scale);
    cliIconCache.emplace(key, image);
    return image;
}

QImage settingsSourceTile(std::string_view source, double size, double scale) {
    static std::unordered_map<std::string, QImage> settingsTileCache;
    const std::string key = cacheKey(source, size);
    if (const auto found = settingsTileCache.find(key); found != settingsTileCache.end()) return found->second;
    const auto row = settingsTileArt().find(source);
    // Fallback images are left out of settingsTileCache, since cliIcon already keeps them in its
    // own.
    if (row == settingsTileArt().end()) return cliIcon(source, size, scale);
    const double side = std::isfinite(size) ? std::clamp(size, 1.0, 512.0) : 1.0;
    const int pixels = std::max(1, static_cast<int>(std::ceil(side * scale)));
    // For "cowork" at size 32 and scale 2, pixels is 64 and artPixels is 54 (54.08 rounded), so
    // the inset below is 5 on each side.
    const int artPixels = std::max(1, static_cast<int>(std::lround(pixels * row->second.box)));
    const auto art = VectorArt::load(cliIconURL(row->second.file));
    // The drawings carry their own tile behind the glyph: only the glyph's shape is taken.
    const std::optional<QImage> glyph =
        art ? art->renderElementTinted(QSize(artPixels, artPixels), QStringLiteral("glyph"), Qt::white) : std::nullopt;
    if (!glyph) return cliIcon(source, size, scale);

    QImage tile(QSize(pixels, pixels), QImage::Format_ARGB32_Premultiplied);
    tile.fill(Qt::transparent);
    QPainter painter(&tile);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath face;
    face.addRoundedRect(QRectF(0, 0, pixels, pixels), 0.25 * pixels, 0.25 * pixels);
    painter.fillPath(face, QColor::fromRgbF(TorvelTheme::sourceBrand.red, TorvelTheme::sourceBrand.green,
                                            TorvelTheme::sourceBrand.blue, 1));
    const double inset = (pixels - artPixels) / 2.0;
    painter.drawImage(QPointF(inset, inset), *glyph);
    painter.end();
    tile.setDevicePixelRatio(scale);
    settingsTileCache.emplace(key, tile);
    return tile;
}

std::string iconResource(std::string_view source, bool dark) {
    const auto file = iconFile(source, dark);
    if (!file || !QFile::exists(cliIconURL(*file))) return {};
    // cliIconURL starts with ":/", so the prefix makes "qrc:/cli-icons/codex.svg", the form QML
    // loads from.
    return "qrc" + cliIconURL(*file).toStdString();
}

} // namespace torvel::SourceIcons
