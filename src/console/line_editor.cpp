#include "console/line_editor.h"

#include <cerrno>
#include <string_view>

#if KEF_HAVE_LIBEDIT
#include <fcntl.h>
#include <histedit.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <cwchar>
#include <deque>
#include <iterator>
#include <optional>

#include "console/signals.h"
#include "io/shared_library.h"
#endif

namespace kef {

#if KEF_HAVE_LIBEDIT

namespace {

// libedit, loaded when the first line editor is opened: a run that never edits a line (a
// command file, a pipe, a terminal that does not edit) neither loads it nor the libraries it
// brings. Without the library there is no line editor, as in a build without it.
struct Libedit {
    decltype(&::history_init) history_init;
    decltype(&::history_end) history_end;
    decltype(&::history) history;
    decltype(&::el_init) el_init;
    decltype(&::el_end) el_end;
    decltype(&::el_set) el_set;
    decltype(&::el_get) el_get;
    decltype(&::el_gets) el_gets;
    decltype(&::el_resize) el_resize;
};

std::optional<Libedit> load_libedit() {
    void* library = open_shared_library(KEF_LIBEDIT_SONAME);
    Libedit found{};
    if (find_shared_function(library, "history_init", found.history_init) &&
        find_shared_function(library, "history_end", found.history_end) &&
        find_shared_function(library, "history", found.history) &&
        find_shared_function(library, "el_init", found.el_init) &&
        find_shared_function(library, "el_end", found.el_end) &&
        find_shared_function(library, "el_set", found.el_set) &&
        find_shared_function(library, "el_get", found.el_get) &&
        find_shared_function(library, "el_gets", found.el_gets) &&
        find_shared_function(library, "el_resize", found.el_resize)) {
        return found;
    }
    return std::nullopt;
}

// The library once loaded, or nullptr when it cannot be. Loaded once per run.
const Libedit* loaded_libedit() {
    return loaded_once<Libedit, load_libedit>();
}

// The library of an open line editor, which is loaded.
const Libedit& libedit() {
    return *loaded_libedit();
}

bool is_blank(std::string_view line) {
    return line.find_first_not_of(" \t\n\r\f\v") == std::string_view::npos;
}

// The history file that kef may read and write: the path itself when it names a regular file
// or nothing yet, the file that it names when it is a symbolic link to a regular file. Empty
// for anything else (a FIFO would stop kef before its first prompt, a device would be read
// without end), and then there is no history file at all.
std::string usable_history_file(const std::string& path) {
    if (path.empty()) return {};
    struct stat info;
    if (lstat(path.c_str(), &info) != 0) return errno == ENOENT ? path : std::string();
    if (!S_ISLNK(info.st_mode)) return S_ISREG(info.st_mode) ? path : std::string();
    char* const target = realpath(path.c_str(), nullptr);
    if (target == nullptr) return {};
    std::string resolved = target;
    std::free(target);
    return stat(resolved.c_str(), &info) == 0 && S_ISREG(info.st_mode) ? resolved : std::string();
}

// The first line of the line editor's own form of a history file.
constexpr std::string_view history_cookie = "_HiStOrY_V2_\n";

// Reads the history file path, open as file, into list, oldest line first: in the line
// editor's own form (its first line, then each line encoded), or plain lines as another
// program or a person wrote them. False when the file cannot be read.
bool load_history(History* list, const std::string& path, std::FILE* file) {
    std::string line;
    LineStatus status = read_line(file, line);
    if (status != LineStatus::ok) return status == LineStatus::end;
    HistEvent event;
    if (line == history_cookie) return libedit().history(list, &event, H_LOAD, path.c_str()) >= 0;
    do {
        while (!line.empty() && line.back() == '\n')
            line.pop_back();
        if (!is_blank(line)) libedit().history(list, &event, H_ENTER, line.c_str());
    } while ((status = read_line(file, line)) == LineStatus::ok);
    return status == LineStatus::end;
}

// How long kef waits for the lock of the history file. A session holds it only while it saves,
// a moment; a lock held longer is another program's, and kef does not wait for it to go.
constexpr long history_lock_wait_ms = 1500;

// Takes the lock of kind (LOCK_SH or LOCK_EX) on descriptor, waiting at most
// history_lock_wait_ms, and no longer once a signal that ends kef arrives during the wait.
// Sets held when another holds the lock.
bool lock_in_time(int descriptor, int kind, bool& held) {
    const bool signalled_before = ending_signal() != 0;
    constexpr long pause_ms = 10;
    for (long waited = 0;; waited += pause_ms) {
        if (flock(descriptor, kind | LOCK_NB) == 0) return true;
        if (errno != EWOULDBLOCK && errno != EINTR) return false;
        if (waited >= history_lock_wait_ms || (!signalled_before && ending_signal() != 0)) {
            held = true;
            return false;
        }
        const timespec pause{0, pause_ms * 1000000};
        nanosleep(&pause, nullptr);  // a signal cuts the pause short
    }
}

// Opens the history file path and locks it for the save, so that two sessions that end at
// once save one after the other, each on what the other saved. A file made here by root in a
// user's directory (kef run as root with the user's HOME) is given to the directory's owner,
// so that the user's next session can read it. Gives the descriptor, or -1 (with held set
// when another program holds the lock).
int lock_history(const std::string& path, bool& held) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        int descriptor =
            open(path.c_str(), O_RDONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NONBLOCK, 0600);
        if (descriptor >= 0 && geteuid() == 0) {
            const std::size_t slash = path.rfind('/');
            const std::string directory =
                slash == std::string::npos ? "." : path.substr(0, slash + 1);
            struct stat owner;
            if (stat(directory.c_str(), &owner) == 0)
                fchown(descriptor, owner.st_uid, owner.st_gid);
        }
        if (descriptor < 0 && errno == EEXIST)
            descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (descriptor < 0) return -1;
        const int locked = lock_in_time(descriptor, LOCK_EX, held) ? 0 : -1;
        // The lock holds only while the name still names the locked file: a session that
        // saved meanwhile has put a new file there. (Opened without waiting, and only a
        // regular file counts: a FIFO put there since the start would stop kef at its end.)
        struct stat locked_file, named;
        const bool regular = fstat(descriptor, &locked_file) == 0 && S_ISREG(locked_file.st_mode);
        if (locked == 0 && regular && stat(path.c_str(), &named) == 0 &&
            locked_file.st_dev == named.st_dev && locked_file.st_ino == named.st_ino) {
            return descriptor;
        }
        close(descriptor);
        if (locked != 0 || !regular) return -1;
    }
    return -1;
}

// Saves the history as shells that share one history do: under the lock, the file is read
// again, this session's new lines are added to it, the last history_size lines are kept, and
// the whole is written at once (replace_host_file, which keeps the file's owner and mode).
// Gives false when the history could not be saved (with held set when another program held
// its lock); the file is then as it was.
bool save_history(const std::string& path, const std::deque<std::string>& added, bool& held) {
    const int locked = lock_history(path, held);
    if (locked < 0) return false;
    History* merged = libedit().history_init();
    std::FILE* in = merged == nullptr ? nullptr : fdopen(dup(locked), "r");
    bool saved = false;
    if (in != nullptr) {
        HistEvent event;
        libedit().history(merged, &event, H_SETSIZE, history_size);
        libedit().history(merged, &event, H_SETUNIQUE, 1);
        if (load_history(merged, path, in)) {
            for (const std::string& line : added)
                libedit().history(merged, &event, H_ENTER, line.c_str());
            // The editor writes its form only to a file of the system (it sets the file's
            // mode): one in memory, read back for the replacement.
            const int memory = memfd_create("kef-history", MFD_CLOEXEC);
            std::FILE* out = memory >= 0 ? fdopen(memory, "w+") : std::tmpfile();
            if (out == nullptr && memory >= 0) close(memory);
            std::string text;
            if (out != nullptr && libedit().history(merged, &event, H_SAVE_FP, out) >= 0 &&
                std::fflush(out) == 0) {
                std::rewind(out);
                char buffer[4096];
                std::size_t got;
                while ((got = std::fread(buffer, 1, sizeof buffer, out)) > 0)
                    text.append(buffer, got);
                saved = !std::ferror(out) && replace_host_file(path, text, 0600).ok();
            }
            if (out != nullptr) std::fclose(out);
        }
        std::fclose(in);
    }
    if (merged != nullptr) libedit().history_end(merged);
    close(locked);
    return saved;
}

// The signals that stop or resize the terminal while a line is being edited. Their handler
// only notes them; the editor acts on them between two keys, so it gives the terminal back
// before kef stops and takes it again when kef goes on. (SIGQUIT ends kef, as the signals of
// console/signals.h do.)
constexpr int terminal_signals[] = {SIGTSTP, SIGCONT, SIGWINCH};

std::atomic<int> terminal_signals_arrived{0};  // one bit per entry of terminal_signals

int bit_of(int signal) {
    for (std::size_t i = 0; i < std::size(terminal_signals); ++i) {
        if (terminal_signals[i] == signal) return 1 << i;
    }
    return 0;
}

void note_terminal_signal(int signal) {
    terminal_signals_arrived.fetch_or(bit_of(signal));
}

// The handlers of the terminal signals while one line is edited; the dispositions before are
// restored when the line is read. A signal the process ignores stays ignored.
class TerminalSignals {
  public:
    TerminalSignals() {
        struct sigaction action {};
        action.sa_handler = note_terminal_signal;
        sigfillset(&action.sa_mask);
        action.sa_flags = 0;  // the read of the next key returns with EINTR
        for (std::size_t i = 0; i < std::size(terminal_signals); ++i) {
            sigaction(terminal_signals[i], nullptr, &before_[i]);
            if (before_[i].sa_handler != SIG_IGN) sigaction(terminal_signals[i], &action, nullptr);
        }
    }
    ~TerminalSignals() {
        for (std::size_t i = 0; i < std::size(terminal_signals); ++i)
            sigaction(terminal_signals[i], &before_[i], nullptr);
        terminal_signals_arrived.store(0);
    }
    TerminalSignals(const TerminalSignals&) = delete;
    TerminalSignals& operator=(const TerminalSignals&) = delete;

    // Stops as the signal asks, with the terminal in the state it had before kef.
    void act_as_before(int signal) {
        struct sigaction ours {};
        sigaction(signal, &before_[bit_index(signal)], &ours);
        raise(signal);
        sigaction(signal, &ours, nullptr);
    }

  private:
    static std::size_t bit_index(int signal) {
        std::size_t i = 0;
        while (terminal_signals[i] != signal)
            ++i;
        return i;
    }

    struct sigaction before_[std::size(terminal_signals)];
};

class LibeditEditor final : public LineEditor {
  public:
    LibeditEditor(EditLine* editor, History* list, std::FILE* in, std::FILE* out,
                  std::string history_file)
        : editor_(editor),
          history_(list),
          in_descriptor_(fileno(in)),
          out_(out),
          history_file_(usable_history_file(history_file)) {
        HistEvent event;
        libedit().history(history_, &event, H_SETSIZE, history_size);
        libedit().history(history_, &event, H_SETUNIQUE, 1);
        load_history_file();
        libedit().el_set(editor_, EL_CLIENTDATA, this);
        libedit().el_set(editor_, EL_EDITOR, "emacs");
        // A tab, typed or pasted, is part of the line as in a command file.
        libedit().el_set(editor_, EL_BIND, "^I", "ed-insert", nullptr);
        // The editor reads the keys itself, so that a signal ends the read of a line (see
        // read_key); the editor library's own signal handling stays off.
        libedit().el_set(editor_, EL_SIGNAL, 0);
        libedit().el_set(editor_, EL_GETCFN, &LibeditEditor::read_key);
        libedit().el_set(editor_, EL_PROMPT, &LibeditEditor::prompt_of);
        libedit().el_set(editor_, EL_HIST, libedit().history, history_);
    }

    ~LibeditEditor() override {
        bool held = false;
        if (!added_.empty() && !history_file_.empty() &&
            !save_history(history_file_, added_, held) && held) {
            say_locked();
        }
        libedit().el_end(editor_);
        libedit().history_end(history_);
    }

    LineStatus read_line(const std::string& prompt, std::string& line) override {
        prompt_ = prompt;
        for (;;) {
            int count = 0;
            const char* text = nullptr;
            {
                TerminalSignals signals;
                signals_ = &signals;
                text = libedit().el_gets(editor_, &count);
                signals_ = nullptr;
            }
            if (text != nullptr && count > 0) {
                line.assign(text, static_cast<std::size_t>(count));
                remember(line);
                return LineStatus::ok;
            }
            if (ending_signal() == SIGINT) {
                // Ctrl-C discards the line being typed; a new prompt follows.
                forget_interrupt();
                new_line();
                continue;
            }
            if (ending_signal() != 0 || count < 0) return LineStatus::error;
            // The end of the input: the next output starts on a line of its own.
            new_line();
            return LineStatus::end;
        }
    }

  private:
    static LibeditEditor& of(EditLine* editor) {
        void* self = nullptr;
        libedit().el_get(editor, EL_CLIENTDATA, &self);
        return *static_cast<LibeditEditor*>(self);
    }

    static char* prompt_of(EditLine* editor) { return of(editor).prompt_.data(); }

    // Loads the history of earlier sessions. A history file that exists but cannot be read is
    // named once and left as it is: this session does not save its lines into it.
    void load_history_file() {
        if (history_file_.empty()) return;
        std::FILE* in = std::fopen(history_file_.c_str(), "r");
        if (in != nullptr) {
            // Not while another session writes it. A lock that another program holds longer
            // keeps kef from saving into the file, but its lines are read all the same.
            bool held = false;
            const bool locked = lock_in_time(fileno(in), LOCK_SH, held);
            const bool read = load_history(history_, history_file_, in);
            std::fclose(in);
            if (!locked && held) {
                say_locked();
                history_file_.clear();
                return;
            }
            if (read) return;
        } else if (errno == ENOENT) {
            return;
        }
        std::fprintf(out_, "kef: %s: Verlauf kann nicht gelesen werden und bleibt, wie er ist.\n",
                     history_file_.c_str());
        std::fflush(out_);
        history_file_.clear();
    }

    // Says that another program holds the history locked, so that this session leaves it as it
    // is; said once, at the start or at the end.
    void say_locked() {
        std::fprintf(out_,
                     "kef: %s: Verlauf ist von einem anderen Programm gesperrt und bleibt, "
                     "wie er ist.\n",
                     history_file_.c_str());
        std::fflush(out_);
    }

    // Waits until the descriptor has a byte to read (or its end, or an error): gives 1 then, 0
    // when another signal interrupted the wait, -1 when a signal that ends kef has arrived. The
    // ending signals are blocked from the check until the wait has begun, so one that arrives
    // just before the wait still interrupts it.
    static int wait_for_key(int descriptor) {
        sigset_t ending;
        sigset_t previous;
        sigemptyset(&ending);
        add_ending_signals(ending);
        pthread_sigmask(SIG_BLOCK, &ending, &previous);
        int result = -1;
        if (ending_signal() == 0) {
            pollfd wanted{descriptor, POLLIN, 0};
            // Any failure but an interruption is left to the read, which reports it.
            const bool ready = ppoll(&wanted, 1, nullptr, &previous) >= 0 || errno != EINTR;
            result = ending_signal() != 0 ? -1 : ready ? 1 : 0;
        }
        pthread_sigmask(SIG_SETMASK, &previous, nullptr);
        return result;
    }

    // Reads the next key as a character of the locale. A signal that ends kef (or SIGINT) ends
    // the read of the line at once, as an error; a signal that stops or resizes the terminal
    // is handled and the read goes on. Gives 1 for a character, 0 at the end of the
    // input, -1 on an error.
    static int read_key(EditLine* editor, wchar_t* key) {
        LibeditEditor& self = of(editor);
        char bytes[MB_LEN_MAX];
        std::size_t count = 0;
        *key = L'\0';
        for (;;) {
            const int waited = wait_for_key(self.in_descriptor_);
            if (waited < 0) {
                errno = EINTR;
                return -1;
            }
            self.handle_terminal_signals();
            if (waited == 0) continue;
            char byte;
            const ssize_t got = ::read(self.in_descriptor_, &byte, 1);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) return static_cast<int>(got);
            bytes[count++] = byte;
            for (;;) {
                std::mbstate_t state{};
                const std::size_t length = std::mbrtowc(key, bytes, count, &state);
                if (length == static_cast<std::size_t>(-2)) {
                    if (count == sizeof bytes) count = 0;  // no character is that long
                    break;
                }
                if (length != static_cast<std::size_t>(-1)) return 1;
                // No character: the bytes are dropped, but the last may begin one.
                if (count == 1) {
                    count = 0;
                    break;
                }
                bytes[0] = bytes[count - 1];
                count = 1;
            }
        }
    }

    void handle_terminal_signals() {
        const int arrived = terminal_signals_arrived.exchange(0);
        if (arrived == 0 || signals_ == nullptr) return;
        bool redraw = (arrived & bit_of(SIGCONT)) != 0;
        if ((arrived & bit_of(SIGTSTP)) != 0) {
            libedit().el_set(editor_, EL_PREP_TERM, 0);
            signals_->act_as_before(SIGTSTP);
            redraw = true;
        }
        if (redraw) libedit().el_set(editor_, EL_PREP_TERM, 1);
        if ((arrived & bit_of(SIGWINCH)) != 0) libedit().el_resize(editor_);
        libedit().el_set(editor_, EL_REFRESH);
    }

    void new_line() {
        std::fputc('\n', out_);
        std::fflush(out_);
    }

    void remember(std::string_view line) {
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) {
            line.remove_suffix(1);
        }
        if (is_blank(line)) return;
        HistEvent event;
        libedit().history(history_, &event, H_ENTER, std::string(line).c_str());
        // Only the last history_size lines can reach the file.
        if (added_.empty() || added_.back() != line) added_.emplace_back(line);
        if (added_.size() > static_cast<std::size_t>(history_size)) added_.pop_front();
    }

    EditLine* editor_;
    History* history_;
    int in_descriptor_;
    std::FILE* out_;
    std::string history_file_;
    std::string prompt_;
    std::deque<std::string> added_;       // the lines this session added, for the save
    TerminalSignals* signals_ = nullptr;  // while a line is read
};

}  // namespace

std::unique_ptr<LineEditor> LineEditor::open(std::FILE* in, std::FILE* out,
                                             const std::string& history_file) {
    if (loaded_libedit() == nullptr) return nullptr;
    History* list = libedit().history_init();
    if (list == nullptr) return nullptr;
    EditLine* editor = libedit().el_init("kef", in, out, out);
    if (editor == nullptr) {
        libedit().history_end(list);
        return nullptr;
    }
    return std::make_unique<LibeditEditor>(editor, list, in, out, history_file);
}

bool line_editor_built_in() {
    return true;
}

#else

std::unique_ptr<LineEditor> LineEditor::open(std::FILE*, std::FILE*, const std::string&) {
    return nullptr;
}

bool line_editor_built_in() {
    return false;
}

#endif

}  // namespace kef
