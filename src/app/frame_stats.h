#pragma once
// Frame times of a running loop: the status line reports the median and the maximum of the frames since
// its last line, and the stop summary the percentiles of the whole run.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace dm::app {

// Percentile `p` (0 to 100) of `values` by the nearest-rank rule; 0 for none. Sorts `values`.
double Percentile(std::vector<double>& values, double p);

class FrameStats {
public:
    void Add(double seconds);
    // The frames since the last TakeWindow, then starts a new window.
    std::vector<double> TakeWindow();
    // Every frame of the run, in seconds (kept: a day at 60 frames per second is 40 MB).
    const std::vector<double>& All() const { return all_; }
    uint64_t Count() const { return all_.size(); }

private:
    std::vector<double> window_;
    std::vector<double> all_;
};

}  // namespace dm::app
