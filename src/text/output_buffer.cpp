#include "text/output_buffer.h"

#include <charconv>
#include <cstring>

namespace kef {
namespace {

// The widest "%.1f" of a double: 309 digits, a sign, the point and the decimal.
constexpr std::size_t widest_tenths = 320;

}  // namespace

void append_integer(std::string& out, int64_t value) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, static_cast<std::size_t>(end - digits));
}

OutputBuffer& OutputBuffer::text(std::string_view text) {
    while (!text.empty()) {
        if (size_ == buffer_.size()) flush();
        const std::size_t part = std::min(text.size(), buffer_.size() - size_);
        std::memcpy(buffer_.data() + size_, text.data(), part);
        size_ += part;
        text.remove_prefix(part);
    }
    return *this;
}

OutputBuffer& OutputBuffer::fill(char c, std::size_t count) {
    while (count > 0) {
        if (size_ == buffer_.size()) flush();
        const std::size_t part = std::min(count, buffer_.size() - size_);
        std::memset(buffer_.data() + size_, c, part);
        size_ += part;
        count -= part;
    }
    return *this;
}

OutputBuffer& OutputBuffer::left(std::string_view text, std::size_t width) {
    this->text(text);
    return text.size() < width ? fill(' ', width - text.size()) : *this;
}

OutputBuffer& OutputBuffer::right(std::string_view text, std::size_t width) {
    if (text.size() < width) fill(' ', width - text.size());
    return this->text(text);
}

OutputBuffer& OutputBuffer::number(int64_t value, std::size_t width) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    return right(std::string_view(digits, static_cast<std::size_t>(end - digits)), width);
}

OutputBuffer& OutputBuffer::tenths(double value, std::size_t width) {
    char digits[widest_tenths];
    const auto [end, error] =
        std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 1);
    if (error != std::errc{}) return right("", width);
    return right(std::string_view(digits, static_cast<std::size_t>(end - digits)), width);
}

void OutputBuffer::flush() {
    if (size_ == 0) return;
    out_.write(std::string_view(buffer_.data(), size_));
    size_ = 0;
}

}  // namespace kef
