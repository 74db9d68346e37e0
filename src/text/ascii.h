// ASCII character classes and case, as kef's command words, names and numbers use them. Bytes
// above 127 (umlauts in code page 437) are in no class and keep their case.
#pragma once

namespace kef {

constexpr bool is_ascii_letter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

constexpr bool is_ascii_digit(char c) {
    return c >= '0' && c <= '9';
}

// The printable characters other than letters, digits and the blank.
constexpr bool is_ascii_punctuation(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return (byte >= 33 && byte <= 47) || (byte >= 58 && byte <= 64) || (byte >= 91 && byte <= 96) ||
           (byte >= 123 && byte <= 126);
}

constexpr char ascii_lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

constexpr char ascii_upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace kef
