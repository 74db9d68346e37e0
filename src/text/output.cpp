#include "text/output.h"

#include <stdio_ext.h>
#include <time.h>

#include <cstdlib>

namespace kef {

void append_vformat(std::string& out, const char* format, std::va_list args) {
    // Most pieces fit a small buffer; a longer one is formatted again into the string.
    char small[256];
    std::va_list again;
    va_copy(again, args);
    const int length = std::vsnprintf(small, sizeof small, format, args);
    if (length > 0 && static_cast<std::size_t>(length) < sizeof small) {
        out.append(small, static_cast<std::size_t>(length));
    } else if (length > 0) {
        const std::size_t start = out.size();
        out.resize(start + static_cast<std::size_t>(length));
        std::vsnprintf(out.data() + start, static_cast<std::size_t>(length) + 1, format, again);
    }
    va_end(again);
}

void append_format(std::string& out, const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    append_vformat(out, format, args);
    va_end(args);
}

void Output::print(const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    print_list(format, args);
    va_end(args);
}

void Output::print_list(const char* format, std::va_list args) {
    flush_first();
    // Formatted straight into the stream's buffer: no text of its own to build, nothing to
    // allocate, the bytes as write would give them.
    if (file_ != nullptr) std::vfprintf(file_, format, args);
}

void Output::write(std::string_view text) {
    flush_first();
    // kef writes from one thread only: the stream needs no lock.
    if (file_ != nullptr && !text.empty()) fwrite_unlocked(text.data(), 1, text.size(), file_);
}

void Output::flush_first() {
    if (first_ != nullptr && first_->reader_ == Reader::following) first_->flush_now();
}

long long coarse_clock_ms() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// True, and the time taken as the last flush, when following_delay_ms passed since the last.
bool Output::waited_delay() {
    const long long now = clock_();
    if (now - flushed_ms_ < following_delay_ms) return false;
    flushed_ms_ = now;
    return true;
}

void Output::flush() {
    if (file_ == nullptr) return;
    if (reader_ == Reader::following && !waited_delay()) return;
    std::fflush(file_);
}

void Output::keep_up() {
    if (reader_ == Reader::following && pending() && waited_delay()) std::fflush(file_);
}

bool Output::pending() const {
    return file_ != nullptr && __fpending(file_) > 0;
}

void Output::flush_now() {
    if (file_ != nullptr) std::fflush(file_);
}

std::string written_by(const std::function<void(Output&)>& write) {
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* file = open_memstream(&buffer, &size);
    if (file == nullptr) return {};
    {
        Output out(file);
        write(out);
        out.flush_now();
    }
    std::fclose(file);
    std::string text(buffer, size);
    std::free(buffer);
    return text;
}

}  // namespace kef
