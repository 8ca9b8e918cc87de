# Every third-party library comes from Debian 12 packages (scripts/install-deps).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(spdlog REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(CLI11 REQUIRED)

pkg_check_modules(ENET REQUIRED IMPORTED_TARGET libenet)
# cpp-httplib serves the dedicated server's metrics.
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)

# Recast/Detour ship neither a CMake package nor a pkg-config file.
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
find_library(RECAST_LIBRARY Recast REQUIRED)
find_library(DETOUR_LIBRARY Detour REQUIRED)
add_library(recastnav INTERFACE)
target_include_directories(recastnav SYSTEM INTERFACE ${RECAST_INCLUDE_DIR})
target_link_libraries(recastnav INTERFACE ${DETOUR_LIBRARY} ${RECAST_LIBRARY})

find_package(SDL2 REQUIRED)
find_package(SDL2_mixer QUIET)
find_package(OpenGL REQUIRED)
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)

if(DROSSMOOR_TESTS)
  find_package(GTest REQUIRED)
endif()
if(DROSSMOOR_BENCH)
  find_package(benchmark REQUIRED)
endif()
