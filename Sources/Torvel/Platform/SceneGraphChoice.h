#pragma once

#include <optional>
#include <string>

namespace torvel {

// How Qt Quick draws the app's windows, decided once before the first of them. Where the display
// offers no OpenGL, or only a software rasteriser (no GPU: a virtual machine, a remote desktop,
// Xvfb), the software scene graph draws: it repaints only what changed, and it gives up the
// shader effects (glows, shadows, blurs). Where the user keeps OpenGL on a software rasteriser
// (QSG_RHI_BACKEND=opengl), every window draws on the main thread one after the other (Qt's basic
// render loop): with a render thread per window, two windows' frames run through Mesa's
// rasteriser at once and it crashes. A GPU keeps Qt's threaded loop; what the user set in
// QT_QUICK_BACKEND, QSG_RHI_BACKEND or QSG_RENDER_LOOP stands.
namespace SceneGraphChoice {

// What the environment and the display say.
struct Inputs {
    std::optional<std::string> quickBackend; // QT_QUICK_BACKEND
    std::optional<std::string> rhiBackend;   // QSG_RHI_BACKEND
    std::optional<std::string> renderLoop;   // QSG_RENDER_LOOP
    // GL_RENDERER of a context made current on the display; none when none could be.
    std::optional<std::string> openGLRenderer;
};

struct Choice {
    bool softwareSceneGraph = false;
    // The render loop the app sets; none leaves Qt's (or the user's) own.
    std::optional<std::string> renderLoop;
    // Qt 6.4's basic loop draws every window with the one OpenGL context it made for the first,
    // which cannot draw into a window of another pixel format: the panel's has an alpha channel,
    // so every window asks for one.
    bool alphaInEveryWindow = false;
    bool operator==(const Choice&) const = default;
};

// Whether the OpenGL renderer rasterises on the CPU: Mesa's llvmpipe, softpipe or classic swrast.
bool isSoftwareRasteriser(const std::string& openGLRenderer);

// Whether the choice depends on the display's OpenGL renderer; not when the user chose it all.
bool needsOpenGLRenderer(const Inputs& inputs);

Choice choose(const Inputs& inputs);

// Reads the environment, asks the display for its OpenGL renderer where the choice needs it, and
// applies the choice. Call once, after the application object and before the first Qt Quick window.
Choice applyForThisDisplay();

// Whether Qt Quick's shader effects (the shadows, glows and blurs of Qt5Compat's effects) draw:
// not on the software scene graph, whether the choice above or the user picked it. Qt reads the
// user's QT_QUICK_BACKEND as it makes its first window, so ask once a window stands.
bool shaderEffectsDraw();

} // namespace SceneGraphChoice

} // namespace torvel
