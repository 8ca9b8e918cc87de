/*
 * Converts game values to column text and back, keeping no state between calls. UpgradeIndicesText
 * and ReadUpgradeIndices must agree on one format: the writer closes each entry with a semicolon,
 * the last one too, and the reader takes an entry only when it finds that mark. The remaining
 * functions each handle one plain value.
 */
#include "server/database/database_values.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <ctime>
#include <limits>

#include "content/item_records.h"

namespace dm {

std::string UpgradeIndicesText(const ItemSlot& slot) {
    std::string text;
    const std::vector<int32_t>* runes = slot.upgradeIND ? &*slot.upgradeIND : nullptr;
    for (int32_t k = 0; k < slot.upgrade; ++k) {
        const int32_t entry = runes && k < static_cast<int32_t>(runes->size()) ? (*runes)[static_cast<size_t>(k)] : 0;
        text += std::to_string(entry);
        text += ';';
    }
    return text;
}

std::vector<int32_t> ReadUpgradeIndices(std::string_view text, int32_t upgrade) {
    std::vector<int32_t> runes(kMaxUpgrade, 0);
    const int32_t filled = std::clamp(upgrade, 0, kMaxUpgrade);
    for (int32_t k = 0; k < filled; ++k) {
        const size_t end = text.find(';');
        // A last entry without its semicolon is dropped: "3;5" with upgrade 2 reads as 3 and 0.
        if (end == std::string_view::npos) break;
        std::string_view number = text.substr(0, end);
        int32_t value = 0;
        auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
        // The whole field must be a number, so "7x" leaves 0; the field is skipped all the same
        // and later entries keep their places.
        if (ec == std::errc() && ptr == number.data() + number.size()) runes[static_cast<size_t>(k)] = value;
        text.remove_prefix(end + 1);
    }
    return runes;
}

std::string UtcNowText() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S", &utc);
    return buffer;
}

int32_t NarrowToInt32(int64_t value) {
    // Clamped in 64 bits, before the cast: 3000000000 becomes 2147483647.
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

bool IsBlank(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
}

}  // namespace dm
