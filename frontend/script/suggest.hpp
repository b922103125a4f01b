// "Did you mean" for mistyped command and check names: the candidate within two edits
// of what was written, so `framee` points at `frame` and `colur` at `colour`.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace script {

std::optional<std::string_view> closestWord(std::string_view word,
                                            const std::vector<std::string_view>& candidates);

}  // namespace script
