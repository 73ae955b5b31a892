#pragma once

#include "Support/BridgeRun.h"
#include "Support/EventLoop.h"
#include "Torvel/HookServer/HookServer.h"
#include "Torvel/Store/StoreCore.h"
#include "TorvelTests/HookServer/HookServerTestEnvironment.h"
#include "TorvelTests/Store/OwnedStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace torvel::testing {

// The real bridge, the real hook server and a real store on one event loop, in a temporary home.
class StoreWithBridge : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(environment.file("config"));
        server = std::make_unique<HookServer>(store, [] { return std::vector<RemoteHost>(); });
        server->start();
        ASSERT_TRUE(server->isListening());
    }

    HookServerTestEnvironment environment;
    OwnedStore owned = makeStore();
    // The store's plain side.
    StoreCore& store = *owned;
    std::unique_ptr<HookServer> server;
};

} // namespace torvel::testing
