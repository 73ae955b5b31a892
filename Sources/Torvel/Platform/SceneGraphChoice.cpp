#include "Torvel/Platform/SceneGraphChoice.h"

#include "TorvelCore/Text/Text.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QString>
#include <QSurfaceFormat>

#include <cstdlib>

namespace torvel::SceneGraphChoice {

namespace {

// Whether the scene graph draws with OpenGL, as far as the user's variables tell.
bool drawsWithOpenGL(const Inputs& inputs) {
    if (inputs.quickBackend && Text::lowercased(*inputs.quickBackend).starts_with("software")) return false;
    if (!inputs.rhiBackend) return true;
    const std::string api = Text::lowercased(*inputs.rhiBackend);
    return api == "opengl" || api == "gl";
}

bool backendChosen(const Inputs& inputs) { return inputs.quickBackend || inputs.rhiBackend; }

std::optional<std::string> variable(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value) return std::nullopt;
    return std::string(value);
}

// A context on a surface that is never shown: cheap, and what the windows' contexts will be.
std::optional<std::string> openGLRenderer() {
    QOpenGLContext context;
    QOffscreenSurface surface;
    surface.create();
    if (!context.create() || !surface.isValid() || !context.makeCurrent(&surface)) return std::nullopt;
    const auto* renderer = reinterpret_cast<const char*>(context.functions()->glGetString(GL_RENDERER));
    std::string name = renderer ? renderer : "";
    context.doneCurrent();
    return name;
}

} // namespace

bool isSoftwareRasteriser(const std::string& openGLRenderer) {
    const std::string name = Text::lowercased(openGLRenderer);
    for (const char* rasteriser : {"llvmpipe", "softpipe", "swrast", "software rasterizer"}) {
        if (name.find(rasteriser) != std::string::npos) return true;
    }
    return false;
}

bool needsOpenGLRenderer(const Inputs& inputs) {
    return drawsWithOpenGL(inputs) && !(backendChosen(inputs) && inputs.renderLoop);
}

Choice choose(const Inputs& inputs) {
    Choice choice;
    if (!drawsWithOpenGL(inputs)) return choice;
    // Without OpenGL the software scene graph is all that can draw. On a software rasteriser it is
    // also the lighter one: it repaints only what changed where OpenGL redraws the whole window for
    // each frame of a creature, and it never enters the rasteriser. The user's own choice of
    // backend or loop keeps OpenGL.
    const bool rasterisesOnTheCPU = inputs.openGLRenderer && isSoftwareRasteriser(*inputs.openGLRenderer);
    if (!backendChosen(inputs) && (!inputs.openGLRenderer || (rasterisesOnTheCPU && !inputs.renderLoop))) {
        choice.softwareSceneGraph = true;
        return choice;
    }
    if (!inputs.renderLoop && rasterisesOnTheCPU) choice.renderLoop = "basic";
    const std::optional<std::string>& loop = inputs.renderLoop ? inputs.renderLoop : choice.renderLoop;
    choice.alphaInEveryWindow = loop && Text::lowercased(*loop) == "basic";
    return choice;
}

Choice applyForThisDisplay() {
    Inputs inputs{.quickBackend = variable("QT_QUICK_BACKEND"),
                  .rhiBackend = variable("QSG_RHI_BACKEND"),
                  .renderLoop = variable("QSG_RENDER_LOOP"),
                  .openGLRenderer = std::nullopt};
    if (needsOpenGLRenderer(inputs)) inputs.openGLRenderer = openGLRenderer();
    const Choice choice = choose(inputs);
    if (choice.softwareSceneGraph) QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    if (choice.alphaInEveryWindow) {
        QSurfaceFormat format = QSurfaceFormat::defaultFormat();
        format.setAlphaBufferSize(8);
        QSurfaceFormat::setDefaultFormat(format);
    }
    if (choice.renderLoop) {
        // Qt reads the loop once, as its first window is made; the variable then goes, so the
        // programs the app starts keep their own choice.
        ::setenv("QSG_RENDER_LOOP", choice.renderLoop->c_str(), 1);
        { const QQuickWindow first; }
        ::unsetenv("QSG_RENDER_LOOP");
    }
    return choice;
}

bool shaderEffectsDraw() {
    // The adaptation, not the graphics API: Qt keeps naming an RHI API under the software one.
    const QString adaptation = QQuickWindow::sceneGraphBackend();
    return adaptation != QLatin1String("software") && adaptation != QLatin1String("softwarecontext") &&
           adaptation != QLatin1String("openvg");
}

} // namespace torvel::SceneGraphChoice
