#include "Torvel/Card/Glyphs/ClaudeLogoShape.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QSvgRenderer>
#include <QTransform>

#include <algorithm>
#include <string>

namespace torvel::ClaudeLogoShape {

namespace {

// Twelve rays of two lengths around a small heart, one closed outline.
constexpr std::string_view markData =
    "M12.000 0.800 L12.932 8.523 L16.800 3.686 L14.546 9.454 L21.699 6.400 L15.477 11.068 L21.600 12.000 L15.477 12.932 L21.699 17.600 L14.546 14.546 L16.800 20.314 L12.932 15.477 L12.000 23.200 L11.068 15.477 L7.200 20.314 L9.454 14.546 L2.301 17.600 L8.523 12.932 L2.400 12.000 L8.523 11.068 L2.301 6.400 L9.454 9.454 L7.200 3.686 L11.068 8.523 Z";

// Keeps the paths Qt SVG draws instead of painting them, so the path data is read by Qt SVG's own
// parser, the whole syntax included.
class PathRecorder : public QPaintEngine {
public:
    PathRecorder() : QPaintEngine(QPaintEngine::AllFeatures) {}

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPath(const QPainterPath& path) override {
        const QPainterPath drawn = painter()->transform().map(path);
        // A path filled and then stroked arrives twice; it is kept once.
        if (recorded.isEmpty() || recorded.last() != drawn) recorded.append(drawn);
    }
    Type type() const override { return QPaintEngine::User; }

    QList<QPainterPath> recorded;
};

class PathRecordingDevice : public QPaintDevice {
public:
    QPaintEngine* paintEngine() const override { return &engine; }

    mutable PathRecorder engine;

protected:
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
        case PdmWidth:
        case PdmHeight: return 1;
        case PdmWidthMM:
        case PdmHeightMM: return 1;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 96;
        case PdmDepth: return 32;
        case PdmNumColors: return 0;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
        }
        return 0;
    }
};

} // namespace

const QPainterPath& basePath() {
    static const QPainterPath path = parseSVGPath(markData);
    return path;
}

QPainterPath parseSVGPath(std::string_view data) {
    if (data.empty()) return {};
    // A unit view box drawn into a unit rectangle leaves the coordinates as the data has them.
    std::string document = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 1 1"><path d=")";
    for (const char c : data) {
        if (c == '"') document += "&quot;";
        else if (c == '<') document += "&lt;";
        else if (c == '&') document += "&amp;";
        else document += c;
    }
    document += R"("/></svg>)";
    QSvgRenderer renderer(QByteArray::fromStdString(document));
    if (!renderer.isValid()) return {};
    PathRecordingDevice device;
    {
        QPainter painter(&device);
        renderer.render(&painter, QRectF(0, 0, 1, 1));
    }
    const QList<QPainterPath>& recorded = device.engine.recorded;
    if (recorded.size() == 1) return recorded.first();
    QPainterPath path;
    for (const QPainterPath& drawn : recorded) path.addPath(drawn);
    return path;
}

QPainterPath fitted(const QRectF& rect) {
    const double scale = std::min(rect.width(), rect.height()) / 24.0;
    QTransform transform;
    transform.translate(rect.left(), rect.top());
    transform.scale(scale, scale);
    return transform.map(basePath());
}

} // namespace torvel::ClaudeLogoShape
