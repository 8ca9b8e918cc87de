/*
 * Packs a colour into 32 bits, clamping each channel first: 1.5 becomes 255, 0.5 becomes 128.
 */
#include "engine/ui/color.h"

#include <algorithm>
#include <cmath>

namespace dm {

namespace {
uint32_t ToByte(float v) { return uint32_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
}  // namespace

uint32_t Color::ToAbgr8() const { return ToByte(r) | (ToByte(g) << 8) | (ToByte(b) << 16) | (ToByte(a) << 24); }

}  // namespace dm
