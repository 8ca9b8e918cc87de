#pragma once
// Settings of a subcommand from a JSON file: each key is an option's long name without its dashes
// ("port": 7777 is --port 7777). The command line wins over the file, the file over the option's default;
// a value from the file passes the same checks as one typed on the command line.
#include <filesystem>
#include <set>
#include <string>

#include <CLI/CLI.hpp>

namespace dm::app {

// Gives every option of `command` that the command line left out the file's value. Empty on success, else
// what is wrong (the file unreadable or not JSON, a key that is no setting, a value the option refuses).
// Options named in `notSettings` (the file's own option, the printing flag) are not settings.
std::string ApplyConfigFile(CLI::App& command, const std::filesystem::path& file,
                            const std::set<std::string>& notSettings);

// The settings as a configuration file: every option of `command` but `notSettings`, in the order they
// were defined, with its current value (after the parse: the defaults, the file's and the command line's).
// Numbers are written as numbers, true and false as JSON's, everything else as text.
std::string ConfigFileText(const CLI::App& command, const std::set<std::string>& notSettings);

}  // namespace dm::app
