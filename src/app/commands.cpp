#include "app/commands.h"

#include <filesystem>

#include "content/content_families.h"

#ifndef DROSSMOOR_CONTENT_DIR
#define DROSSMOOR_CONTENT_DIR "data"
#endif

namespace dm::app {

void RegisterAllKinds() { RegisterContentFamilies(); }

std::string DefaultContentDir() {
    if (std::filesystem::is_directory("data")) return "data";
    return DROSSMOOR_CONTENT_DIR;
}

}  // namespace dm::app
