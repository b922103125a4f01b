#include "frontend/script/suggest.hpp"

#include <algorithm>
#include <numeric>

namespace script {

namespace {

constexpr std::size_t kMaxEdits = 2;
// Anything longer is no typo of a command name, and is not worth a quadratic distance.
constexpr std::size_t kLongestWord = 32;

std::size_t editDistance(std::string_view a, std::string_view b) {
    std::vector<std::size_t> row(b.size() + 1);
    std::iota(row.begin(), row.end(), std::size_t{0});
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
            diagonal = above;
        }
    }
    return row[b.size()];
}

}  // namespace

std::optional<std::string_view> closestWord(std::string_view word,
                                            const std::vector<std::string_view>& candidates) {
    if (word.size() > kLongestWord) return std::nullopt;
    std::optional<std::string_view> best;
    std::size_t bestDistance = kMaxEdits + 1;
    for (const std::string_view candidate : candidates) {
        const std::size_t distance = editDistance(word, candidate);
        // A one-letter word is two edits from every two-letter command; only suggest
        // when fewer than half the letters change.
        if (distance < bestDistance && distance * 2 < std::max(word.size(), candidate.size())) {
            best = candidate;
            bestDistance = distance;
        }
    }
    return best;
}

}  // namespace script
