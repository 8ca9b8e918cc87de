#pragma once
// A fresh folder under the system's temporary directory, removed with everything in it at the end.
#include <filesystem>
#include <string>

namespace dm::test {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    // Writes `text` to `relative`, creating the folders on the way; returns the full path.
    std::filesystem::path Write(const std::string& relative, const std::string& text) const;

private:
    std::filesystem::path path_;
};

// The source tree (for data/ and fixtures), from DROSSMOOR_SOURCE_DIR or the build-time path.
std::filesystem::path SourceDir();

}  // namespace dm::test
