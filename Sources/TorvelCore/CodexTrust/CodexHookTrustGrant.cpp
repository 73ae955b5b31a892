#include "TorvelCore/CodexTrust/CodexHookTrustGrant.h"

#include "TorvelCore/CodexTrust/CodexHookTrustDetector.h"
#include "TorvelCore/Support/TorvelHome.h"

#include <algorithm>
#include <map>

namespace torvel::CodexHookTrustGrant {

namespace {

using Failure = CodexHookTrustFailure;
using Outcome = CodexHookTrustGrantOutcome;
using Done = std::function<void(Outcome)>;

// The JSON-RPC error of a failed request as a refusal; none for every other failure.
std::optional<Failure> refusal(const std::string& method, const CodexRequestResult& result) {
    const auto* error = std::get_if<CodexAppServerError>(&result);
    const auto* failed = error ? error->as<CodexAppServerError::RequestFailed>() : nullptr;
    if (!failed) return std::nullopt;
    return Failure::refused(method, failed->code, failed->message);
}

void confirm(const std::shared_ptr<CodexTrustRPC>& client, std::vector<std::string> keys, WorkQueue& main, Done done) {
    request(client, "hooks/list", listParams(), main, [keys = std::move(keys), done = std::move(done)](CodexRequestResult result) {
        const auto* reply = std::get_if<AnyCodableLike>(&result);
        if (!reply) return done(Outcome::failed(Failure::of(Failure::Kind::notConfirmed)));
        std::map<std::string, std::string> statuses;
        for (const CodexListedHook& hook : CodexHookTrustDetector::listedHooks(*reply)) statuses.emplace(hook.key, hook.trustStatus);
        const bool confirmed = std::all_of(keys.begin(), keys.end(), [&](const std::string& key) {
            const auto found = statuses.find(key);
            return found != statuses.end() && found->second == "trusted";
        });
        done(confirmed ? Outcome::granted(keys) : Outcome::failed(Failure::of(Failure::Kind::notConfirmed)));
    });
}

void write(const std::shared_ptr<CodexTrustRPC>& client, const std::vector<CodexListedHook>& toGrant, WorkQueue& main, Done done) {
    std::vector<std::string> keys;
    for (const CodexListedHook& hook : toGrant) keys.push_back(hook.key);
    request(client, "config/batchWrite", batchWriteParams(toGrant), main,
            [client, keys = std::move(keys), &main, done = std::move(done)](CodexRequestResult result) mutable {
                if (!std::holds_alternative<AnyCodableLike>(result)) {
                    return done(Outcome::failed(refusal("config/batchWrite", result).value_or(Failure::of(Failure::Kind::writeFailed))));
                }
                confirm(client, std::move(keys), main, std::move(done));
            });
}

} // namespace

std::vector<CodexListedHook> pendingForGrant(const std::vector<CodexListedHook>& hooks) {
    std::vector<CodexListedHook> pending;
    std::copy_if(hooks.begin(), hooks.end(), std::back_inserter(pending), [](const CodexListedHook& hook) {
        return hook.enabled && !hook.isManaged && (hook.trustStatus == "untrusted" || hook.trustStatus == "modified") &&
               !hook.currentHash.empty();
    });
    return pending;
}

AnyCodableLike::Object batchWriteParams(const std::vector<CodexListedHook>& forHooks) {
    AnyCodableLike::Object value;
    for (const CodexListedHook& hook : forHooks) {
        value[hook.key] = AnyCodableLike(AnyCodableLike::Object{{"trusted_hash", AnyCodableLike(hook.currentHash)}});
    }
    AnyCodableLike::Object edit{{"keyPath", AnyCodableLike("hooks.state")},
                                {"value", AnyCodableLike(std::move(value))},
                                {"mergeStrategy", AnyCodableLike("upsert")}};
    return {{"edits", AnyCodableLike(AnyCodableLike::Array{AnyCodableLike(std::move(edit))})},
            {"filePath", AnyCodableLike()},
            {"expectedVersion", AnyCodableLike()},
            {"reloadUserConfig", AnyCodableLike(true)}};
}

AnyCodableLike::Object listParams() {
    return {{"cwds", AnyCodableLike(AnyCodableLike::Array{AnyCodableLike(TorvelHome::current().path)})}};
}

void request(const std::shared_ptr<CodexTrustRPC>& client, const std::string& method, AnyCodableLike::Object params,
             WorkQueue& main, std::function<void(CodexRequestResult)> completion) {
    client->sendRequest(method, AnyCodableLike(std::move(params)), requestTimeout,
                        [&main, completion = std::move(completion)](CodexRequestResult result) {
                            main.post([completion, result = std::move(result)] { completion(result); });
                        });
}

void run(std::shared_ptr<CodexTrustRPC> client, CodexHookTrustDetection detection, WorkQueue& main,
         std::function<void(CodexHookTrustGrantOutcome)> completion) {
    if (!client) {
        main.post([completion = std::move(completion)] { completion(Outcome::failed(Failure::of(Failure::Kind::noClient))); });
        return;
    }
    request(client, "hooks/list", listParams(), main,
            [client, detection = std::move(detection), &main, done = std::move(completion)](CodexRequestResult result) mutable {
                const auto* reply = std::get_if<AnyCodableLike>(&result);
                if (!reply) return done(Outcome::failed(refusal("hooks/list", result).value_or(Failure::of(Failure::Kind::listFailed))));
                const std::vector<CodexListedHook> ours =
                    CodexHookTrustDetector::ourListedHooks(CodexHookTrustDetector::listedHooks(*reply), detection);
                if (ours.empty()) return done(Outcome::failed(Failure::of(Failure::Kind::noneOfOurs)));
                const std::vector<CodexListedHook> toGrant = pendingForGrant(ours);
                if (toGrant.empty()) {
                    const bool allTrusted = std::all_of(ours.begin(), ours.end(), [](const CodexListedHook& hook) {
                        return !hook.enabled || hook.trustStatus == "trusted";
                    });
                    return done(allTrusted ? Outcome::alreadyTrusted() : Outcome::failed(Failure::of(Failure::Kind::noneOfOurs)));
                }
                write(client, toGrant, main, std::move(done));
            });
}

} // namespace torvel::CodexHookTrustGrant
