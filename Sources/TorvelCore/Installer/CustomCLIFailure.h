#pragma once

#include <string>
#include <string_view>

namespace torvel {

// Why a custom agent could not be saved; `sentenceKey` names its sentence in the app's
// localisation, which `source` fills in for `builtIn`.
enum class CustomCLIFailure { nameEmpty, sourceEmpty, sourceFormat, pathEmpty, keyEmpty, builtIn };

constexpr std::string_view sentenceKey(CustomCLIFailure failure) {
    switch (failure) {
    case CustomCLIFailure::nameEmpty: return "custom_cli_error_name_empty";
    case CustomCLIFailure::sourceEmpty: return "custom_cli_error_source_empty";
    case CustomCLIFailure::sourceFormat: return "custom_cli_error_source_format";
    case CustomCLIFailure::pathEmpty: return "custom_cli_error_path_empty";
    case CustomCLIFailure::keyEmpty: return "custom_cli_error_key_empty";
    case CustomCLIFailure::builtIn: return "custom_cli_error_builtin";
    }
    return "custom_cli_error_name_empty";
}

} // namespace torvel
