#include "app/commands.h"

#include <filesystem>

#include "content/content_families.h"
#include "world/monster_template.h"

#ifndef DROSSMOOR_CONTENT_DIR
#define DROSSMOOR_CONTENT_DIR "data"
#endif

namespace dm::app {

void RegisterAllKinds() {
    RegisterContentFamilies();
    RegisterMonsterKinds();
}

std::string DefaultContentDir() {
    if (std::filesystem::is_directory("data")) return "data";
    return DROSSMOOR_CONTENT_DIR;
}

}  // namespace dm::app
