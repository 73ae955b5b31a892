#pragma once

#include "Support/BridgeRun.h"
#include "Support/EventLoop.h"
#include "Torvel/HookServer/HookServer.h"
#include "Torvel/Store/StoreCore.h"
#include "TorvelTests/HookServer/HookServerTestEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace torvel::testing {

// The real bridge, the real hook server and a real store on one event loop, in a temporary home.
class StoreWithBridge : public ::testing::Test {
protected:
    StoreWithBridge();
    ~StoreWithBridge() override;

    void SetUp() override {
        std::filesystem::create_directories(environment.file("config"));
        server = std::make_unique<HookServer>(store, [] { return std::vector<RemoteHost>(); });
        server->start();
        ASSERT_TRUE(server->isListening());
    }

    HookServerTestEnvironment environment;

private:
    std::unique_ptr<AppState> owned;

protected:
    // The store's plain side.
    StoreCore& store;
    std::unique_ptr<HookServer> server;
};

} // namespace torvel::testing
