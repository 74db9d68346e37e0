// Counts the heap allocations of kef's steady state, with a replaced operator new: a command
// file of `wert` lines read, dispatched, valued and reported as `kef -z` runs it. The count of a
// file of 1,100 lines less that of a file of 100 lines is what 1,000 lines cost once every
// buffer has grown; the goal is 0. Also measures the heap bytes that the squad list takes per
// row, for the memory figure of figures.py.
//
// Prints its figures; ends with status 1 when a line of the steady state allocates.
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include "console/charset.h"
#include "io/files.h"
#include "shell/loop.h"
#include "shell/session.h"
#include "squad/squad_list.h"
#include "streams/streams.h"

namespace {

// What the replaced operator new has seen: allocations, and the bytes that are live.
struct HeapCount {
    unsigned long long allocations = 0;
    long long live_bytes = 0;
    long long peak_bytes = 0;
};
HeapCount heap;

void* allocate(std::size_t size) {
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block == nullptr) throw std::bad_alloc();
    ++heap.allocations;
    heap.live_bytes += static_cast<long long>(malloc_usable_size(block));
    if (heap.live_bytes > heap.peak_bytes) heap.peak_bytes = heap.live_bytes;
    return block;
}

void release(void* block) {
    if (block == nullptr) return;
    heap.live_bytes -= static_cast<long long>(malloc_usable_size(block));
    std::free(block);
}

}  // namespace

void* operator new(std::size_t size) {
    return allocate(size);
}
void* operator new[](std::size_t size) {
    return allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
void operator delete(void* block) noexcept {
    release(block);
}
void operator delete[](void* block) noexcept {
    release(block);
}
void operator delete(void* block, std::size_t) noexcept {
    release(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    release(block);
}

namespace {

// The lines of a command file: the player entered, then count valuations in five forms, one
// of them a long line whose words wert passes over.
std::string wert_lines(int count) {
    static const char* const forms[] = {
        "wert\n", "wert -rs\n", "wert -k\n", "wert 2 5 -rs\n",
        "wert -h      eine lange Zeile, deren Rest wert nicht liest\n"};
    std::string text = ": 'Keller' T iv 9\n";
    for (int line = 0; line < count; ++line)
        text += forms[line % 5];
    return text;
}

// Runs text as a command file in session and gives the allocations it took.
unsigned long long allocations_of(kef::Session& session, const std::string& text) {
    std::FILE* input = fmemopen(const_cast<char*>(text.data()), text.size(), "r");
    if (input == nullptr) {
        std::perror("fmemopen");
        std::exit(2);
    }
    kef::Streams& streams = session.streams;
    streams.push(kef::Direction::input, input, {"werte.kef", "werte.kef"});
    const unsigned long long before = heap.allocations;
    kef::command_loop(session, streams.input().serial);
    const unsigned long long taken = heap.allocations - before;
    streams.pop(kef::Direction::input);  // closes the file
    return taken;
}

// The heap bytes of a squad list of count distinct players, per row: at the end, and at the
// highest point while it grew.
void squad_row_bytes(int count) {
    const long long live_before = heap.live_bytes;
    heap.peak_bytes = heap.live_bytes;
    {
        kef::SquadList squad;
        kef::PlayerRecord player = kef::player_with({-1, -1, 0, 6, 0}, 3, 8);
        char name[16];
        for (int number = 0; number < count; ++number) {
            std::snprintf(name, sizeof name, "P%07d", number);
            player.name.set(name);
            kef::put_in_squad(squad, kef::squad_entry_of(player, kef::WertResult{}));
        }
        const double live = static_cast<double>(heap.live_bytes - live_before) / count;
        const double peak = static_cast<double>(heap.peak_bytes - live_before) / count;
        std::printf(
            "squad row: %zu bytes in the row, %.0f bytes on the heap per row with %d rows "
            "(%.0f at the highest while the list grew)\n",
            sizeof(kef::SquadEntry), live, count, peak);
    }
}

// The allocations of 1,000 wert lines once the buffers have grown, with the console in the
// setting charset: CP437 as it stands, or UTF-8 through a converting stream (as the terminal
// sets it up).
bool steady_state_allocates(std::FILE* null_stream, kef::Charset charset, const char* setting) {
    std::FILE* out = null_stream;
    if (charset == kef::Charset::utf8) {
        out = kef::open_converting_writer(null_stream, _IOFBF, [](std::FILE*) { return 0; });
        if (out == nullptr) std::exit(2);
    }
    unsigned long long short_file = 0, long_file = 0;
    {
        kef::RealFileSystem files;
        const kef::Console console{
            stdin, out, null_stream, {stdin, null_stream, null_stream}, charset};
        kef::Streams streams(files, console);
        kef::Workbench bench;
        const kef::RunPolicy policy;
        kef::Session session{streams, bench, policy};
        allocations_of(session, wert_lines(100));  // the buffers grow
        short_file = allocations_of(session, wert_lines(100));
        long_file = allocations_of(session, wert_lines(1100));
    }
    if (out != null_stream) std::fclose(out);
    const double per_line =
        (static_cast<double>(long_file) - static_cast<double>(short_file)) / 1000.0;
    std::printf(
        "allocations (%s): %llu for a file of 100 wert lines, %llu for 1,100: %.3f per wert "
        "(goal: 0)\n",
        setting, short_file, long_file, per_line);
    return long_file > short_file;
}

}  // namespace

int main() {
    std::FILE* null_stream = std::fopen("/dev/null", "w");
    if (null_stream == nullptr) return 2;
    const bool cp437 = steady_state_allocates(null_stream, kef::Charset::cp437, "CP437");
    const bool utf8 = steady_state_allocates(null_stream, kef::Charset::utf8, "UTF-8");
    squad_row_bytes(100000);
    std::fclose(null_stream);
    return cp437 || utf8 ? 1 : 0;
}
