/*
 * Two commands over a content folder: one prints the errors of the full check, the other parses
 * the definitions and counts them by kind. Both load the folder themselves, print to standard
 * output and return 1 if there was an error, else 0.
 */
#include <cstdio>
#include <map>

#include "app/commands.h"
#include "content/content.h"

namespace dm::app {

int RunContentCheck(const std::string& dir) {
    auto content = Content::FromFolder(dir);
    ContentErrors errors = content->CheckAll();
    for (const auto& e : errors) std::printf("error: %s\n", e.Text().c_str());
    if (errors.empty()) {
        std::printf("%s: content is clean\n", dir.c_str());
        return 0;
    }
    std::printf("%s: %zu error%s\n", dir.c_str(), errors.size(), errors.size() == 1 ? "" : "s");
    return 1;
}

int RunContentSummary(const std::string& dir) {
    auto content = Content::FromFolder(dir);
    ContentErrors errors;
    auto parsed = content->ParseAll(errors);
    for (const auto& e : errors) std::printf("error: %s\n", e.Text().c_str());
    // An ordered map, so the kinds print in name order whatever order the files were parsed in.
    std::map<std::string, int> byKind;
    for (const auto& p : parsed) byKind[p.kind->name]++;
    std::printf("Content of %s: %zu definition file%s\n", dir.c_str(), parsed.size(), parsed.size() == 1 ? "" : "s");
    for (const auto& [kind, count] : byKind) std::printf("  %-28s %d\n", kind.c_str(), count);
    return errors.empty() ? 0 : 1;
}

}  // namespace dm::app
