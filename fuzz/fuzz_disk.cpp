// The fuzz target of the files on disk: each input is a series of runs of kef over the real
// file system, in a private temporary directory of this process, with the squad's databases as
// SQLite keeps them there (open, journal, locks, the first save). Between the runs, files that
// kef did not write are put where it looks (a foreign database or journal, a torn or damaged
// file, a directory or a link in place of a file), and a run can be cut off after a number of
// writes, as by a kill: from then on its writes, syncs and removals never reach the disk, so the
// next run finds the files as the killed one left them.
//
// An input is segments, each a control byte and the text of one run, separated by "\n%%". The
// control byte: bit 0 console input (else a command file), bit 1 the UTF-8 setting, bit 2 -e,
// bits 3-5 the foreign file put down before the run, bits 6-7 a kill (then the next byte gives
// its point). An input without "\n%%" is one run, read as the in-memory target reads it.
//
// No input may reach a file outside the directory: an input that holds a separator of names
// ("/" or "\") is refused.
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "testing/in_memory.h"

namespace fs = std::filesystem;

namespace {

// The kill: the number of writes (of the database, its journal, syncs and truncations) that
// still reach the disk, and whether the one that does not is torn (half of it written).
struct Kill {
    bool armed = false;
    bool frozen = false;
    bool torn = false;
    unsigned remaining = 0;
};
Kill cut_off;

sqlite3_vfs* real_vfs = nullptr;
sqlite3_vfs kill_vfs;
sqlite3_io_methods kill_methods;

struct KillFile {
    sqlite3_file base;
    sqlite3_file* real;
};

sqlite3_file* real_of(sqlite3_file* file) {
    return reinterpret_cast<KillFile*>(file)->real;
}

// True when the write may go on; counts it, and freezes the disk at the kill's point.
bool write_reaches_disk() {
    if (cut_off.frozen) return false;
    if (!cut_off.armed) return true;
    if (cut_off.remaining == 0) {
        cut_off.frozen = true;
        return false;
    }
    --cut_off.remaining;
    return true;
}

int kill_close(sqlite3_file* file) {
    sqlite3_file* real = real_of(file);
    const int code = real->pMethods != nullptr ? real->pMethods->xClose(real) : SQLITE_OK;
    return code;
}
int kill_read(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
    sqlite3_file* real = real_of(file);
    return real->pMethods->xRead(real, buffer, amount, offset);
}
int kill_write(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset) {
    sqlite3_file* real = real_of(file);
    if (!write_reaches_disk()) {
        if (cut_off.torn && amount > 1) {
            cut_off.torn = false;
            real->pMethods->xWrite(real, buffer, amount / 2, offset);
        }
        return SQLITE_OK;
    }
    return real->pMethods->xWrite(real, buffer, amount, offset);
}
int kill_truncate(sqlite3_file* file, sqlite3_int64 size) {
    sqlite3_file* real = real_of(file);
    if (!write_reaches_disk()) return SQLITE_OK;
    return real->pMethods->xTruncate(real, size);
}
// A sync counts as a write, but never waits for the disk: a kill is what this layer plays, and
// no machine goes down, so what was written is what the next run reads either way.
int kill_sync(sqlite3_file*, int) {
    write_reaches_disk();
    return SQLITE_OK;
}
int kill_file_size(sqlite3_file* file, sqlite3_int64* size) {
    sqlite3_file* real = real_of(file);
    return real->pMethods->xFileSize(real, size);
}
int kill_lock(sqlite3_file* file, int level) {
    sqlite3_file* real = real_of(file);
    return real->pMethods->xLock(real, level);
}
int kill_unlock(sqlite3_file* file, int level) {
    sqlite3_file* real = real_of(file);
    return real->pMethods->xUnlock(real, level);
}
int kill_check_reserved(sqlite3_file* file, int* reserved) {
    sqlite3_file* real = real_of(file);
    return real->pMethods->xCheckReservedLock(real, reserved);
}
int kill_file_control(sqlite3_file* file, int op, void* argument) {
    sqlite3_file* real = real_of(file);
    return real->pMethods->xFileControl(real, op, argument);
}
int kill_sector_size(sqlite3_file* file) {
    sqlite3_file* real = real_of(file);
    return real->pMethods->xSectorSize(real);
}
int kill_device(sqlite3_file* file) {
    sqlite3_file* real = real_of(file);
    return real->pMethods->xDeviceCharacteristics(real);
}

int kill_open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* out_flags) {
    KillFile* wrapped = reinterpret_cast<KillFile*>(file);
    wrapped->real = reinterpret_cast<sqlite3_file*>(wrapped + 1);
    wrapped->base.pMethods = nullptr;
    const int code = real_vfs->xOpen(real_vfs, name, wrapped->real, flags, out_flags);
    if (wrapped->real->pMethods != nullptr) wrapped->base.pMethods = &kill_methods;
    return code;
}
int kill_delete(sqlite3_vfs*, const char* name, int sync_directory) {
    if (!write_reaches_disk()) return SQLITE_OK;
    return real_vfs->xDelete(real_vfs, name, sync_directory);
}
int kill_access(sqlite3_vfs*, const char* name, int flags, int* result) {
    return real_vfs->xAccess(real_vfs, name, flags, result);
}
int kill_full_pathname(sqlite3_vfs*, const char* name, int size, char* out) {
    return real_vfs->xFullPathname(real_vfs, name, size, out);
}
int kill_randomness(sqlite3_vfs*, int size, char* out) {
    return real_vfs->xRandomness(real_vfs, size, out);
}
int kill_sleep(sqlite3_vfs*, int microseconds) {
    return real_vfs->xSleep(real_vfs, microseconds);
}
int kill_current_time(sqlite3_vfs*, double* now) {
    return real_vfs->xCurrentTime(real_vfs, now);
}
int kill_last_error(sqlite3_vfs*, int size, char* out) {
    return real_vfs->xGetLastError(real_vfs, size, out);
}

// Puts the killing file layer in front of the system's, as the default that kef opens.
void register_kill_vfs() {
    sqlite3_initialize();
    real_vfs = sqlite3_vfs_find(nullptr);
    kill_methods = {};
    kill_methods.iVersion = 1;  // rollback journals only: no shared memory, no mapping
    kill_methods.xClose = kill_close;
    kill_methods.xRead = kill_read;
    kill_methods.xWrite = kill_write;
    kill_methods.xTruncate = kill_truncate;
    kill_methods.xSync = kill_sync;
    kill_methods.xFileSize = kill_file_size;
    kill_methods.xLock = kill_lock;
    kill_methods.xUnlock = kill_unlock;
    kill_methods.xCheckReservedLock = kill_check_reserved;
    kill_methods.xFileControl = kill_file_control;
    kill_methods.xSectorSize = kill_sector_size;
    kill_methods.xDeviceCharacteristics = kill_device;
    kill_vfs = {};
    kill_vfs.iVersion = 1;
    kill_vfs.szOsFile = static_cast<int>(sizeof(KillFile)) + real_vfs->szOsFile;
    kill_vfs.mxPathname = real_vfs->mxPathname;
    kill_vfs.zName = "kef-kill";
    kill_vfs.xOpen = kill_open;
    kill_vfs.xDelete = kill_delete;
    kill_vfs.xAccess = kill_access;
    kill_vfs.xFullPathname = kill_full_pathname;
    kill_vfs.xDlOpen = nullptr;
    kill_vfs.xRandomness = kill_randomness;
    kill_vfs.xSleep = kill_sleep;
    kill_vfs.xCurrentTime = kill_current_time;
    kill_vfs.xGetLastError = kill_last_error;
    sqlite3_vfs_register(&kill_vfs, 1);
}

// This process's directory, and the descriptor of the directory the fuzzer runs in.
std::string directory;
int home = -1;
bool show_runs = false;

void remove_directory() {
    if (!directory.empty()) {
        std::error_code ignored;
        fs::remove_all(directory, ignored);
    }
}

void set_up() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern =
        std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/kef-disk-fuzz-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) {
        std::perror("kef-disk-fuzz: mkdtemp");
        std::abort();
    }
    directory = pattern;
    std::atexit(remove_directory);
    home = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (home < 0) std::abort();
    register_kill_vfs();
    const char* show = std::getenv("KEF_FUZZ_SHOW");
    show_runs = show != nullptr && *show == '1';
}

void write_file(const std::string& name, std::string_view bytes) {
    std::ofstream(name, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string read_file(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Empties the directory and puts down the command files and tables that inputs may name.
void seed() {
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(".", ignored))
        fs::remove_all(entry.path(), ignored);
    write_file("a.kef", ": 'Meier' M iii 5\nwert -rs\nmemory +\nkauf 1500\nliste -s\n");
    write_file("b.kef", "setze Anzahl-Runden 3\nsetze Spiele [2] 4 5\nein a\nliste -v\n");
    std::string table;
    for (int row = 0; row < 7; ++row)
        table += "10 20 30 40 50 60 70 80 90 100 110 120 130 140\n";
    write_file("t.dat", table);
    write_file("gehawert.dat", table);
    write_file("kurz.dat", "1 2\n3\n");
}

// Puts down a file that kef did not write, in the way of the default database.
void put_foreign_file(unsigned kind, std::string_view text) {
    std::error_code ignored;
    const std::string db = "kader.db";
    const std::string journal = "kader.db-journal";
    switch (kind) {
        case 1:  // another program's file, or a database of another kef
            write_file(db, text);
            break;
        case 2:  // a journal that no save of this database left
            write_file(journal, text);
            break;
        case 3:  // a database cut short
            if (fs::is_regular_file(db, ignored)) {
                fs::resize_file(db, fs::file_size(db, ignored) / 2, ignored);
            }
            break;
        case 4:  // a byte of the database changed where the text's length points
            if (fs::is_regular_file(db, ignored)) {
                std::string bytes = read_file(db);
                if (!bytes.empty()) {
                    bytes[(text.size() * 131) % bytes.size()] ^= static_cast<char>(0x5a);
                    write_file(db, bytes);
                }
            }
            break;
        case 5:  // a directory where the journal goes
            fs::remove_all(journal, ignored);
            fs::create_directory(journal, ignored);
            break;
        case 6:  // the database a link to another name, there or not
            if (fs::exists(db, ignored)) fs::rename(db, "anders.db", ignored);
            fs::remove(db, ignored);
            fs::create_symlink("anders.db", db, ignored);
            break;
        case 7:  // the database with a second name
            fs::remove(db, ignored);
            fs::create_hard_link("anders.db", db, ignored);
            break;
        default:
            break;
    }
}

void run_segment(uint8_t control, std::string_view text, unsigned kill_point) {
    put_foreign_file((control >> 3) & 7, text);
    const unsigned kill_kind = control >> 6;
    cut_off = {};
    if (kill_kind != 0) {
        cut_off.armed = true;
        cut_off.remaining = kill_kind == 2 ? kill_point * 16 : kill_point;
        cut_off.torn = kill_kind == 3;
    }
    const bool utf8 = (control & 2) != 0;
    const bool stop_on_error = (control & 4) != 0;
    kef::InMemoryRun run;
    if (control & 1) {
        run = kef::run_on_host_files({stop_on_error ? "-e" : "-"}, text, utf8);
    } else {
        write_file("input.kef", text);
        run = kef::run_on_host_files({stop_on_error ? "-ez" : "-z", "input.kef"}, "", utf8);
    }
    // KEF_FUZZ_SHOW=1 shows what each run wrote, to follow an input by hand.
    if (show_runs) {
        std::fprintf(stderr, "--- run (control %u, kill %u%s)\n%s%s[status %d]\n", control,
                     kill_point, cut_off.frozen ? ", cut off" : "", run.out.c_str(),
                     run.err.c_str(), run.status);
    }
    cut_off = {};
}

constexpr std::string_view separator = "\n%%";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    if (input.find_first_of("/\\") != std::string_view::npos) return -1;
    if (home < 0) set_up();
    if (chdir(directory.c_str()) != 0) std::abort();
    seed();
    std::string_view rest = input;
    for (int runs = 0; !rest.empty() && runs < 8; ++runs) {
        const std::size_t end = rest.find(separator);
        std::string_view segment = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view()
                                             : rest.substr(end + separator.size());
        if (segment.empty()) continue;
        const uint8_t control = static_cast<uint8_t>(segment.front());
        segment.remove_prefix(1);
        unsigned kill_point = 0;
        if ((control >> 6) != 0 && !segment.empty()) {
            kill_point = static_cast<uint8_t>(segment.front());
            segment.remove_prefix(1);
        }
        run_segment(control, segment, kill_point);
    }
    if (fchdir(home) != 0) std::abort();
    return 0;
}
