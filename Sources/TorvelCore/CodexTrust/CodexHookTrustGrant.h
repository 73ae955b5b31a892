#pragma once

#include "TorvelCore/CodexRPC/AnyCodableLike.h"
#include "TorvelCore/CodexTrust/CodexHookTrustDetection.h"
#include "TorvelCore/CodexTrust/CodexHookTrustGrantOutcome.h"
#include "TorvelCore/CodexTrust/CodexListedHook.h"
#include "TorvelCore/CodexTrust/CodexTrustRPC.h"
#include "TorvelCore/Support/WorkQueue.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// Grants Codex's trust to the app's hook handlers through Codex's app-server: list the hooks,
// write the current hashes of the app's untrusted ones as trusted, list again to confirm. Every
// step and the completion run on `main`, one request after the other.
namespace torvel::CodexHookTrustGrant {

inline constexpr double requestTimeout = 15;

// The hooks a grant writes: on, not managed, "untrusted" or "modified", with a hash.
std::vector<CodexListedHook> pendingForGrant(const std::vector<CodexListedHook>& hooks);
// "config/batchWrite" params marking each hook's current hash trusted under "hooks.state".
AnyCodableLike::Object batchWriteParams(const std::vector<CodexListedHook>& forHooks);
// "hooks/list" params: the home folder as the one working folder.
AnyCodableLike::Object listParams();

// Sends one request with the grant's time limit; `completion` runs on `main`.
void request(const std::shared_ptr<CodexTrustRPC>& client, const std::string& method, AnyCodableLike::Object params,
             WorkQueue& main, std::function<void(CodexRequestResult)> completion);
// One grant attempt for the detection's handlers; `main` must outlive it.
void run(std::shared_ptr<CodexTrustRPC> client, CodexHookTrustDetection detection, WorkQueue& main,
         std::function<void(CodexHookTrustGrantOutcome)> completion);

} // namespace torvel::CodexHookTrustGrant
