#pragma once
// Reading back what OpenGL drew and writing it as PNG (SDL2_image), for screenshots and window tests.
#include <cstdint>
#include <filesystem>
#include <vector>

namespace dm {

struct Pixels {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;        // rows from the top, 4 bytes a pixel
    uint32_t At(int x, int y) const;  // 0xRRGGBBAA
};

// The current read buffer of the current context (the back buffer before a swap), top row first.
Pixels ReadFramebuffer(int width, int height);
// False, logged, when the file cannot be written.
bool SavePng(const Pixels& pixels, const std::filesystem::path& file);
// The image in a PNG (or any other file SDL2_image reads); empty when it cannot be read.
Pixels LoadImage(const std::filesystem::path& file);

}  // namespace dm
