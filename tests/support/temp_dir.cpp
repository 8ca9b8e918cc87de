/*
 * Makes a randomly named scratch folder on construction, writes test files into it and deletes the
 * whole tree on destruction; a separate function finds the source tree, with the environment
 * taking precedence over the build-time path.
 */
#include "support/temp_dir.h"

#include <cstdlib>
#include <fstream>
#include <random>
#include <stdexcept>

namespace dm::test {

TempDir::TempDir() {
    std::random_device rd;
    auto base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto candidate = base / ("drossmoor-test-" + std::to_string(rd()));
        // create_directory returns false for a folder that already exists, so a taken name is
        // never shared and another number is drawn.
        if (std::filesystem::create_directory(candidate)) {
            path_ = candidate;
            return;
        }
    }
    throw std::runtime_error("cannot create a temporary folder");
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(path_, ec);
}

std::filesystem::path TempDir::Write(const std::string& relative, const std::string& text) const {
    auto full = path_ / relative;
    std::filesystem::create_directories(full.parent_path());
    std::ofstream(full, std::ios::binary) << text;
    return full;
}

std::filesystem::path SourceDir() {
    if (const char* dir = std::getenv("DROSSMOOR_SOURCE_DIR")) return dir;
    return DROSSMOOR_SOURCE_DIR_AT_BUILD;
}

}  // namespace dm::test
