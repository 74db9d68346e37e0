#include "text/output_buffer.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace kef {

void append_integer(std::string& out, int64_t value) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, static_cast<std::size_t>(end - digits));
}

OutputBuffer& OutputBuffer::text_in_parts(std::string_view text) {
    while (!text.empty()) {
        if (size_ == buffer_.size()) flush();
        const std::size_t part = std::min(text.size(), buffer_.size() - size_);
        std::memcpy(buffer_.data() + size_, text.data(), part);
        size_ += part;
        text.remove_prefix(part);
    }
    return *this;
}

OutputBuffer& OutputBuffer::fill_in_parts(char c, std::size_t count) {
    while (count > 0) {
        if (size_ == buffer_.size()) flush();
        const std::size_t part = std::min(count, buffer_.size() - size_);
        std::memset(buffer_.data() + size_, c, part);
        size_ += part;
        count -= part;
    }
    return *this;
}

OutputBuffer& OutputBuffer::number_in_full(int64_t value, std::size_t width) {
    // The digits from the last, two at a time, at the end of a field of 24 that begins in
    // blanks and is followed by 24 more; where the field is short, its last `field` bytes go
    // over in one piece of 24, the bytes past them lying within the buffer beyond its text.
    char digits[2 * kShortNumber];
    std::memset(digits, ' ', sizeof digits);
    char* const end = digits + kShortNumber;
    const char* const first = put_number_before(end, value);
    const auto length = static_cast<std::size_t>(end - first);
    if (width <= kShortNumber && buffer_.size() - size_ >= kShortNumber) {
        const std::size_t field = length < width ? width : length;
        std::memcpy(buffer_.data() + size_, end - field, kShortNumber);
        size_ += field;
        return *this;
    }
    if (length < width) fill(' ', width - length);
    return text(std::string_view(first, length));
}

OutputBuffer& OutputBuffer::tenths(int16_t hundredths, std::size_t width) {
    // printf rounds the double nearest to hundredths / 100 to one decimal. Only where the last
    // digit is 5 does that double's side of the true value decide: above it rounds up, below
    // down, and on it (a quarter) to the even tenth.
    const int magnitude = hundredths < 0 ? -hundredths : hundredths;
    int tenths = magnitude / 10;
    const int last = magnitude % 10;
    if (last > 5) {
        ++tenths;
    } else if (last == 5) {
        const double nearest = magnitude / 100.0;
        const double side = std::fma(nearest, 100.0, -static_cast<double>(magnitude));
        if (side > 0 || (side == 0 && tenths % 2 != 0)) ++tenths;
    }
    // At most 7 characters. The array is longer than text()'s short pieces, so that the
    // compiler, which cannot bound the length, sees text()'s longer copy stay within it.
    char digits[2 * kShortFill];
    char* end = digits;
    if (hundredths < 0) *end++ = '-';
    end = std::to_chars(end, digits + sizeof digits, tenths / 10).ptr;
    *end++ = '.';
    *end++ = static_cast<char>('0' + tenths % 10);
    const auto length = static_cast<std::size_t>(end - digits);
    if (length < width) fill(' ', width - length);
    return text(std::string_view(digits, length));
}

void OutputBuffer::flush() {
    if (size_ == 0) return;
    const std::string_view text(buffer_.data(), size_);
    if (target_ != nullptr) {
        target_->append(text);
    } else {
        out_->write(text);
    }
    size_ = 0;
}

}  // namespace kef
