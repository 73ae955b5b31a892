/*
 * Checks that the About page passes the window it is given on to the export service, and that
 * without a service the call simply returns.
 */
#include "Torvel/SettingsUI/Pages/AboutPageModel.h"

#include <gtest/gtest.h>

#include <QWindow>

#include <vector>

namespace torvel {
namespace {

TEST(AboutPageModel, theExportRowHandsItsWindowToTheExport) {
    std::vector<QWindow*> asked;
    AboutPageModel::Services services;
    services.exportDiagnostics = [&](QWindow* over) { asked.push_back(over); };
    AboutPageModel about(std::move(services));
    QWindow window;
    about.exportDiagnostics(&window);
    EXPECT_EQ(asked, std::vector<QWindow*>{&window});
    AboutPageModel({}).exportDiagnostics(nullptr);
}

} // namespace
} // namespace torvel
