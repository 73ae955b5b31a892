/*
 * Checks the rules that pick how Qt Quick draws, from the user's environment choices and the name
 * of the OpenGL renderer. The rules take plain values, so no display is needed and the tests are
 * tables of inputs and expected answers. One test sorts renderer names into software and GPU, one
 * covers the full choice, and the last covers when the renderer has to be asked for at all.
 */
#include "Torvel/Platform/SceneGraphChoice.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace torvel {
namespace {

using SceneGraphChoice::Choice;
using SceneGraphChoice::Inputs;

// Both this name and the GPU's below contain "LLVM", so that word alone cannot mark a software
// rasteriser.
const std::string llvmpipe = "llvmpipe (LLVM 15.0.6, 256 bits)";
const std::string gpu = "AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-18-amd64)";
constexpr const char* unset = nullptr;

// The user's QT_QUICK_BACKEND, QSG_RHI_BACKEND and QSG_RENDER_LOOP (unset where null), and the
// display's renderer.
Inputs given(const char* quickBackend, const char* rhiBackend, const char* renderLoop,
             std::optional<std::string> openGLRenderer) {
    // Null means the variable is not set, which is kept apart from any text it might hold.
    const auto value = [](const char* text) { return text ? std::optional<std::string>(text) : std::nullopt; };
    return Inputs{.quickBackend = value(quickBackend), .rhiBackend = value(rhiBackend),
                  .renderLoop = value(renderLoop), .openGLRenderer = std::move(openGLRenderer)};
}

TEST(SceneGraphChoice, tellsMesasSoftwareRasterisersFromGPUs) {
    // The upper-case LLVMPIPE row shows that case does not matter. An empty name does not count as
    // software.
    const struct {
        std::string renderer;
        bool software;
    } cases[] = {
        {llvmpipe, true},
        {"softpipe", true},
        {"Software Rasterizer", true},
        {"Mesa X11 swrast", true},
        {"LLVMPIPE (LLVM 11.0.1, 128 bits)", true},
        {gpu, false},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"NVIDIA GeForce GTX 1060/PCIe/SSE2", false},
        {"virgl", false},
        {"", false},
    };
    for (const auto& row : cases) EXPECT_EQ(SceneGraphChoice::isSoftwareRasteriser(row.renderer), row.software) << row.renderer;
}

TEST(SceneGraphChoice, drawsWithoutOpenGLOrOnTheMainThreadOnlyWhereOpenGLIsASoftwareRasteriser) {
    // The basic loop comes with alpha in every window. In userBasic the loop is left empty because
    // the user's own setting already stands, yet the alpha is still needed.
    const Choice basic{.softwareSceneGraph = false, .renderLoop = "basic", .alphaInEveryWindow = true};
    const Choice untouched{};
    const Choice software{.softwareSceneGraph = true, .renderLoop = std::nullopt, .alphaInEveryWindow = false};
    const Choice userBasic{.softwareSceneGraph = false, .renderLoop = std::nullopt, .alphaInEveryWindow = true};
    // The same renderer leads to different answers depending on what the user set: llvmpipe alone
    // gives the software scene graph, with the opengl backend it gives the basic loop, and with a
    // threaded loop nothing is changed.
    const struct {
        const char* name;
        Inputs inputs;
        Choice choice;
    } cases[] = {
        {"a GPU keeps the threaded loop", given(unset, unset, unset, gpu), untouched},
        {"the software rasteriser gives way to the software scene graph", given(unset, unset, unset, llvmpipe), software},
        {"no OpenGL: the software scene graph", given(unset, unset, unset, std::nullopt), software},
        {"the user's loop stands", given(unset, unset, "threaded", llvmpipe), untouched},
        {"the user's basic loop gets windows it can draw", given(unset, unset, "basic", gpu), userBasic},
        {"the user's software backend stands", given("software", unset, unset, llvmpipe), untouched},
        {"the user's OpenGL backend still avoids the crash", given(unset, "opengl", unset, llvmpipe), basic},
        {"the user's OpenGL backend on a GPU is left alone", given(unset, "opengl", unset, gpu), untouched},
        {"the user's loop without OpenGL still draws", given(unset, unset, "threaded", std::nullopt), software},
        {"another graphics API is left alone", given(unset, "vulkan", unset, llvmpipe), untouched},
        {"a chosen backend without OpenGL is not replaced", given(unset, "opengl", unset, std::nullopt), untouched},
    };
    for (const auto& row : cases) EXPECT_EQ(SceneGraphChoice::choose(row.inputs), row.choice) << row.name;
}

TEST(SceneGraphChoice, asksTheDisplayOnlyWhatTheUserLeftOpen) {
    // The renderer is empty in these inputs because the question is whether to go and find it.
    EXPECT_TRUE(SceneGraphChoice::needsOpenGLRenderer(given(unset, unset, unset, std::nullopt)));
    // A chosen loop alone does not settle it: with no OpenGL at all, the software scene graph is
    // still picked, as the table above shows.
    EXPECT_TRUE(SceneGraphChoice::needsOpenGLRenderer(given(unset, unset, "threaded", std::nullopt)));
    // The backend is fixed but the loop is open, and that depends on the renderer: basic on
    // llvmpipe, untouched on a GPU.
    EXPECT_TRUE(SceneGraphChoice::needsOpenGLRenderer(given(unset, "opengl", unset, std::nullopt)));
    // With both the backend and the loop chosen, there is nothing left to ask the display for.
    EXPECT_FALSE(SceneGraphChoice::needsOpenGLRenderer(given(unset, "opengl", "threaded", std::nullopt)));
    EXPECT_FALSE(SceneGraphChoice::needsOpenGLRenderer(given("software", unset, unset, std::nullopt)));
    EXPECT_FALSE(SceneGraphChoice::needsOpenGLRenderer(given(unset, "vulkan", unset, std::nullopt)));
}

} // namespace
} // namespace torvel
