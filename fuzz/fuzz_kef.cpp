// The fuzz target: every input runs through a fresh run of kef, as the lines of a command file
// or as console input, over an in-memory file system seeded with a few command files and
// table files. No input can reach the real file system, whatever it names.
#include <cstddef>
#include <cstdint>
#include <string>

#include "testing/in_memory.h"
#include "testing/memory_files.h"

namespace {

void seed(kef::MemoryFileSystem& files) {
    files.files["a.kef"] = ": 'Meier' M iii 5\nwert -rs\nmemory +\nkauf 1500\n";
    files.files["b.kef"] = "setze Anzahl-Runden 3\nsetze Spiele [2] 4 5\nein a\n";
    files.files["sub/c.kef"] = "ein ../a\naus out\necho c\n";
    std::string table;
    for (int row = 0; row < 7; ++row)
        table += "10 20 30 40 50 60 70 80 90 100 110 120 130 140\n";
    files.files["t.dat"] = table;
    files.files["gehawert.dat"] = table;
    files.files["kurz.dat"] = "1 2\n3\n";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    kef::MemoryFileSystem files;
    seed(files);
    // The first byte chooses how the rest is read: as console input or as a command file,
    // whether files are read and written as in the UTF-8 setting, and whether the first error
    // ends the run (-e).
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const bool utf8 = (data[0] & 2) != 0;
    const bool stop_on_error = (data[0] & 4) != 0;
    if (data[0] & 1) {
        kef::run_in_memory(files, {stop_on_error ? "-e" : "-"}, text, utf8);
    } else {
        files.files["input.kef"] = text;
        kef::run_in_memory(files, {stop_on_error ? "-ez" : "-z", "input.kef"}, "", utf8);
    }
    return 0;
}
