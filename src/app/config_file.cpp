/*
 * Moves settings between a CLI11 command and JSON. ApplyConfigFile turns each JSON value into text
 * and feeds it through the option as if it had been typed, while ConfigFileText writes the
 * options' current values back out. Both share one test of what counts as a setting, so a written
 * file names only keys that can be read again. ApplyConfigFile must run after the command line is
 * parsed, since an option's count is how it knows what was given there.
 */
#include "app/config_file.h"

#include <charconv>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace dm::app {

namespace {

// The first long name is the key; an option with other long names is not found under those, and
// one with none gives an empty key.
std::string KeyOf(const CLI::Option& option) {
    const auto& names = option.get_lnames();
    return names.empty() ? std::string() : names.front();
}

bool IsSetting(const CLI::Option& option, const std::set<std::string>& notSettings) {
    const std::string key = KeyOf(option);
    // Flags without a value (--help) and positionals are no settings.
    return !key.empty() && option.get_expected_max() != 0 && !notSettings.count(key);
}

// The option's value as the command line would give it; empty with `problem` set for arrays, objects
// and null.
std::string ValueText(const nlohmann::json& value, std::string& problem) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_boolean()) return value.get<bool>() ? "true" : "false";
    if (value.is_number_integer()) return std::to_string(value.get<int64_t>());
    if (value.is_number_unsigned()) return std::to_string(value.get<uint64_t>());
    // The JSON writer keeps the digits a double needs, where std::to_string would stop at six
    // decimals and turn 0.0000001 into 0.000000.
    if (value.is_number_float()) return value.dump();
    problem = "a number or a text";
    return "";
}

bool IsNumber(const std::string& text) {
    if (text.empty()) return false;
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be consumed: 7777 is a number, while 10s stops at the s and stays text.
    return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

std::string ApplyConfigFile(CLI::App& command, const std::filesystem::path& file,
                            const std::set<std::string>& notSettings) {
    std::ifstream in(file);
    if (!in) return "the configuration file " + file.string() + " cannot be read";
    nlohmann::json settings;
    try {
        settings = nlohmann::json::parse(in);
    } catch (const nlohmann::json::parse_error& e) {
        return "the configuration file " + file.string() + " is not valid JSON: " + e.what();
    }
    if (!settings.is_object()) return "the configuration file " + file.string() + " is not a JSON object";
    // Keys are applied one by one, so when a later key is refused the earlier ones have already
    // taken effect.
    for (const auto& [key, value] : settings.items()) {
        CLI::Option* option = nullptr;
        for (CLI::Option* o : command.get_options())
            if (KeyOf(*o) == key && IsSetting(*o, notSettings)) option = o;
        if (!option)
            return "the configuration file " + file.string() + " has \"" + key +
                   "\", which is no setting (drossmoor " + command.get_name() + " --print-config lists them)";
        // Skipped before the value is looked at, so a key overridden on the command line may hold
        // anything, but its name must still be a setting.
        if (option->count() > 0) continue;  // the command line gave it
        std::string problem;
        const std::string text = ValueText(value, problem);
        if (!problem.empty())
            return "the configuration file " + file.string() + ": \"" + key + "\" must be " + problem;
        try {
            // Adding the result only stores the text; running the callback converts and checks it
            // and writes the bound variable, since the normal parse is already over.
            option->add_result(text);
            option->run_callback();
        } catch (const CLI::Error& e) {
            return "the configuration file " + file.string() + ": \"" + key + "\": " + e.what();
        }
    }
    return "";
}

std::string ConfigFileText(const CLI::App& command, const std::set<std::string>& notSettings) {
    nlohmann::ordered_json settings = nlohmann::ordered_json::object();
    for (const CLI::Option* option : command.get_options()) {
        if (!IsSetting(*option, notSettings)) continue;
        const std::string value = option->count() > 0 ? option->as<std::string>() : option->get_default_str();
        nlohmann::ordered_json number;
        // Text such as inf or 007 passes IsNumber but is not a JSON number. The parse then gives a
        // discarded value instead of throwing, and the setting is written as text.
        if (IsNumber(value)) number = nlohmann::ordered_json::parse(value, nullptr, false);
        if (number.is_number())
            settings[KeyOf(*option)] = number;
        else if (value == "true" || value == "false")
            settings[KeyOf(*option)] = value == "true";
        else
            settings[KeyOf(*option)] = value;
    }
    return settings.dump(2) + "\n";
}

}  // namespace dm::app
