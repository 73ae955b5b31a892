/*
 * Works out, for one configuration folder, whether a layered set of settings turns the traffic
 * variable on. Raw bytes become a Layer each, the managed sources are merged into a single policy
 * layer, and the layers are then walked from highest to lowest until one holds a value. File
 * access goes through the ReadFile callback, and nothing is kept between calls. An unreadable
 * source does not stop the walk, but it marks the answer as unsettled.
 */
#include "TorvelCore/AccountUsage/Readers/ClaudeTrafficGate.h"

#include "TorvelCore/Text/Text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace torvel::ClaudeTrafficGate {

namespace {

std::string numberText(double number) {
    // Whole numbers print without a fraction, so 3.0 gives "3" and 0.5 goes on to to_chars. The
    // size bound also keeps the cast within the range of int64_t.
    if (std::isfinite(number) && std::fabs(number) < 1e15 && number == std::trunc(number)) {
        return std::to_string(static_cast<std::int64_t>(number));
    }
    std::array<char, 64> buffer{};
    const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), number);
    return std::string(buffer.data(), written.ptr);
}

} // namespace

Layer layerOfSettingsData(const std::optional<Bytes>& settingsData) {
    if (!settingsData) return Layer::undefined();
    // Bytes that came but hold, say, a JSON array are unreadable, which differs from a missing
    // file: only the former can unsettle a verdict.
    const std::optional<JSON> parsed = JSONReading::parse(asStringView(*settingsData));
    if (!parsed || !parsed->is_object()) return Layer::unreadable();
    return layerOfSettingsObject(*parsed);
}

Layer layerOfSettingsObject(const JSON& settingsObject) {
    const JSON* env = settingsObject.is_object() ? JSONReading::member(settingsObject, "env") : nullptr;
    // An "env" that is not an object, as in {"env": 5}, counts as silent and not as unreadable.
    if (!env || !env->is_object()) return Layer::undefined();
    const JSON* value = JSONReading::member(*env, variable);
    if (!value) return Layer::undefined();
    return Layer::value(coerced(*value));
}

Layer layerOfEnvironmentValue(const std::optional<std::string>& environmentValue) {
    return environmentValue ? Layer::value(*environmentValue) : Layer::undefined();
}

std::string coerced(const JSON& value) {
    switch (value.type()) {
    case JSON::value_t::string: return value.get<std::string>();
    case JSON::value_t::boolean: return value.get<bool>() ? "true" : "false";
    case JSON::value_t::number_integer: return std::to_string(value.get<std::int64_t>());
    case JSON::value_t::number_unsigned: return std::to_string(value.get<std::uint64_t>());
    case JSON::value_t::number_float: return numberText(value.get<double>());
    case JSON::value_t::null: return "null";
    case JSON::value_t::array: {
        std::string text;
        bool first = true;
        for (const JSON& element : value) {
            if (!first) text += ',';
            first = false;
            // A null element adds no text but keeps its comma, and nested arrays flatten through
            // the recursion: [1,null,[2,3]] gives "1,,2,3".
            if (!element.is_null()) text += coerced(element);
        }
        return text;
    }
    default: return "[object Object]";
    }
}

Layer policy(const Layer& remote, const Layer& mdm, const std::vector<Layer>& files) {
    Layer fold = Layer::undefined();
    for (const Layer& file : files) {
        // Once unreadable, the fold stays so: value "a" then value "b" gives "b", but an
        // unreadable file before or after them gives unreadable. Undefined files leave the fold as
        // it was.
        if (file.kind == Layer::Kind::unreadable) {
            fold = Layer::unreadable();
        } else if (file.kind == Layer::Kind::value && fold.kind != Layer::Kind::unreadable) {
            fold = file;
        }
    }
    // The cast gives the list one pointer type, since fold is not const. An unreadable remote
    // layer is returned here too, hiding any value in the layers after it.
    for (const Layer* candidate : {&remote, &mdm, static_cast<const Layer*>(&fold)}) {
        if (candidate->kind != Layer::Kind::undefined) return *candidate;
    }
    return Layer::undefined();
}

Verdict verdict(const Layers& layers) {
    bool unreadableAbove = false;
    for (const Layer* layer : {&layers.policy, &layers.flag, &layers.local, &layers.project, &layers.user,
                               &layers.globalConfig, &layers.inherited}) {
        // Any non-empty text switches checks off, "0" and "false" included. Empty text still
        // decides, with checks left on, and hides the layers below. With policy unreadable and
        // user "1", the result is checksOff true and settled false.
        if (layer->kind == Layer::Kind::value) return Verdict{!layer->text.empty(), !unreadableAbove};
        if (layer->kind == Layer::Kind::unreadable) unreadableAbove = true;
    }
    return Verdict{false, !unreadableAbove};
}

Verdict verdict(std::string_view forDir, std::string_view homeDir, const MachineLayers& machine, const ReadFile& readFile,
                const ClaudeConfigPaths::LastWrite& lastWrite) {
    const std::optional<Bytes> identity = readFile(ClaudeConfigPaths::identityFile(forDir, homeDir, lastWrite));
    std::optional<JSON> object;
    if (identity) {
        // When parsing fails, object stays empty while identityRead is passed as true, and that
        // pair is what marks the global config layer unreadable.
        if (std::optional<JSON> parsed = JSONReading::parse(asStringView(*identity)); parsed && parsed->is_object()) {
            object = std::move(parsed);
        }
    }
    return verdict(forDir, object, identity.has_value(), machine, readFile);
}

Verdict verdict(std::string_view forDir, const std::optional<JSON>& identityObject, bool identityRead,
                const MachineLayers& machine, const ReadFile& readFile) {
    const std::string folder = Text::nfc(forDir);
    Layers layers;
    layers.inherited = machine.inherited;
    layers.project = machine.project;
    layers.local = machine.local;
    layers.flag = machine.flag;
    // With no bytes read, globalConfig keeps its default of undefined.
    if (identityRead) layers.globalConfig = identityObject ? layerOfSettingsObject(*identityObject) : Layer::unreadable();
    const Layer remote = layerOfSettingsData(readFile(folder + "/remote-settings.json"));
    layers.user = layerOfSettingsData(
        readFile(folder + (machine.coworkUserSettings ? "/cowork_settings.json" : "/settings.json")));
    layers.policy = policy(remote, machine.mdm, machine.managedFiles);
    return verdict(layers);
}

} // namespace torvel::ClaudeTrafficGate
