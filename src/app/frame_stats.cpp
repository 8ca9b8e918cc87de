/*
 * Nearest-rank percentiles, and frame times kept twice: for the current window and for the whole
 * run.
 */
#include "app/frame_stats.h"

#include <algorithm>
#include <cmath>

namespace dm::app {

double Percentile(std::vector<double>& values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const double rank = std::ceil(p / 100.0 * static_cast<double>(values.size()));
    // Four values at p 50 have rank 2, so index 1; p 0 has rank 0 and takes the smallest.
    const size_t index = rank < 1 ? 0 : std::min(values.size() - 1, static_cast<size_t>(rank) - 1);
    return values[index];
}

void FrameStats::Add(double seconds) {
    window_.push_back(seconds);
    all_.push_back(seconds);
}

std::vector<double> FrameStats::TakeWindow() {
    std::vector<double> taken;
    taken.swap(window_);
    return taken;
}

}  // namespace dm::app
