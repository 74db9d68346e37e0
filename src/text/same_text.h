// Equality of two texts, written out where it is on the path of every `wert`: the library's
// comparison of string views is not always inlined, and its call costs more than the test.
#pragma once

#include <cstring>
#include <string_view>

namespace kef {

inline bool same_text(std::string_view a, std::string_view b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size()) == 0);
}

}  // namespace kef
