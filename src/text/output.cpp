#include "text/output.h"

#include <pthread.h>
#include <signal.h>
#include <time.h>

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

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
    if (file_ == nullptr) return;
    std::vfprintf(file_, format, args);
    if (reader_ == Reader::following) note_waiting();
}

void Output::write(std::string_view text) {
    flush_first();
    if (file_ == nullptr || text.empty()) return;
    std::fwrite(text.data(), 1, text.size(), file_);
    if (reader_ == Reader::following) note_waiting();
}

void Output::flush_first() {
    if (first_ != nullptr && first_->reader_ == Reader::following) first_->flush_now();
}

namespace {

// A clock of milliseconds that is cheap to read: its ticks of a few milliseconds are fine
// enough for a delay of a tenth of a second.
long long coarse_clock_ms() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// Flushes, from a thread of its own, a stream to a regular file whose bytes waited in its buffer
// for following_delay_ms: one who follows the file sees them then, also while a long command
// writes nothing. The thread is started when a stream first has bytes waiting, and only
// flushes, which the C library does under the stream's own lock. A stream is forgotten before
// it is closed, and the thread is stopped before the console's streams are.
class Pacer {
  public:
    static Pacer& instance() {
        static Pacer pacer;
        return pacer;
    }
    ~Pacer() { stop(); }

    // The bytes of file wait from now on, to be flushed at due_ms, or earlier where the file
    // waits already: gives the time they are flushed, or none when no thread can flush them.
    std::optional<long long> waiting(std::FILE* file, long long due_ms) {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (stopped_) return std::nullopt;
        if (!started_) {
            // The thread takes no signal: each one goes to the main thread, whose read it ends.
            sigset_t all, before;
            sigfillset(&all);
            pthread_sigmask(SIG_SETMASK, &all, &before);
            const int created = pthread_create(&thread_, nullptr, &Pacer::run_thread, this);
            pthread_sigmask(SIG_SETMASK, &before, nullptr);
            if (created != 0) {
                stopped_ = true;
                return std::nullopt;
            }
            started_ = true;
        }
        const auto known = std::find_if(due_.begin(), due_.end(),
                                        [file](const auto& entry) { return entry.first == file; });
        if (known != due_.end()) return known->second;
        due_.emplace_back(file, due_ms);
        wake_.notify_one();
        return due_ms;
    }
    void forget(std::FILE* file) {
        const std::lock_guard<std::mutex> lock(mutex_);
        std::erase_if(due_, [file](const auto& entry) { return entry.first == file; });
    }
    void stop() {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            stopped_ = true;
            due_.clear();
            wake_.notify_one();
        }
        if (started_) pthread_join(thread_, nullptr);
        started_ = false;
    }

  private:
    Pacer() = default;

    static void* run_thread(void* pacer) {
        static_cast<Pacer*>(pacer)->run();
        return nullptr;
    }
    void run() {
        std::unique_lock<std::mutex> lock(mutex_);
        while (!stopped_) {
            if (due_.empty()) {
                wake_.wait(lock);
                continue;
            }
            const long long now = coarse_clock_ms();
            std::erase_if(due_, [now](const auto& entry) {
                if (entry.second > now) return false;
                std::fflush(entry.first);  // under the mutex: forget waits for it
                return true;
            });
            long long next = now + following_delay_ms;
            for (const auto& entry : due_)
                next = std::min(next, entry.second);
            wake_.wait_for(lock, std::chrono::milliseconds(std::max(next - now, 1LL)));
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<std::pair<std::FILE*, long long>> due_;  // each stream with when it is due
    pthread_t thread_{};
    bool started_ = false;  // the thread runs, until stop joins it
    bool stopped_ = false;
};

}  // namespace

void Output::note_waiting() {
    // What is written until due_ms_ reaches the file then, by the thread; what is written later
    // is due again following_delay_ms after it. Without the thread the stream is flushed by the
    // first write after that time.
    const long long now = coarse_clock_ms();
    if (now < due_ms_) return;
    const std::optional<long long> due = Pacer::instance().waiting(file_, now + following_delay_ms);
    due_ms_ = due.value_or(now + following_delay_ms);
    if (!due) std::fflush(file_);
}

void Output::flush() {
    if (file_ == nullptr) return;
    // Bytes for a following reader are due already, since they were written.
    if (reader_ == Reader::following) return;
    std::fflush(file_);
}

void Output::flush_now() {
    if (file_ != nullptr) std::fflush(file_);
}

void Output::closing(std::FILE* file) {
    Pacer::instance().forget(file);
}

void Output::stop_flushing_later() {
    Pacer::instance().stop();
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
