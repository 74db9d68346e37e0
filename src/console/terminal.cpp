#include "console/terminal.h"

#include <fcntl.h>
#include <langinfo.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "console/line_editor.h"
#include "text/cp437.h"

namespace kef {
namespace {

bool codeset_is_utf8() {
    return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
}

// Whether the line editor, which decodes what it reads by the locale, can take every byte a
// terminal may send: a UTF-8 locale, or one that has a character for every byte. In a locale
// of ASCII alone it would drop the bytes above 127, so kef reads plainly there.
bool locale_reads_terminal() {
    if (codeset_is_utf8()) return true;
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
        const char c = static_cast<char>(byte);
        std::mbstate_t state{};
        wchar_t wide;
        if (std::mbrtowc(&wide, &c, 1, &state) > 1) return false;
    }
    return true;
}

std::string history_file_of(const char* home) {
    if (home == nullptr || *home == '\0') return {};
    return std::string(home) + "/.kef_history";
}

// The console streams stay open when their converting streams are closed.
int keep_open(std::FILE*) {
    return 0;
}

// The codeset of the environment's locale. A locale name that says its codeset ("de_DE.UTF-8")
// is taken at its word, installed or not (as on many a fresh system, where LANG names a UTF-8
// locale that was never generated): loading a locale costs more than the rest of a start. Only
// a name without one ("de_DE", "C") has the locale's character type loaded to be asked.
std::string environment_codeset() {
    std::string codeset = codeset_of_locale_name(
        ctype_locale_name(std::getenv("LC_ALL"), std::getenv("LC_CTYPE"), std::getenv("LANG")));
    if (codeset.empty() && std::setlocale(LC_CTYPE, "") != nullptr) codeset = nl_langinfo(CODESET);
    return codeset;
}

}  // namespace

std::array<bool, 3> occupy_closed_console_descriptors() {
    std::array<bool, 3> at_terminal = {};
    for (const int descriptor : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        struct stat info;
        if (fstat(descriptor, &info) == 0) {
            // Only a character device can be a terminal: a file or a pipe need not be asked.
            at_terminal[static_cast<std::size_t>(descriptor)] =
                S_ISCHR(info.st_mode) && isatty(descriptor) != 0;
            continue;
        }
        if (errno != EBADF) continue;
        // The lower descriptors are open, so the lowest free one is this one.
        const int opened = open("/dev/null", descriptor == STDIN_FILENO ? O_WRONLY : O_RDONLY);
        if (opened >= 0 && opened != descriptor) {
            dup2(opened, descriptor);
            close(opened);
        }
    }
    return at_terminal;
}

ConsoleSetup console_setup_from_environment(const std::array<bool, 3>& at_terminal) {
    ConsoleSetup setup;
    setup.at_terminal = at_terminal;
    const char* charset_name = std::getenv("KEF_CHARSET");
    if (charset_named(charset_name) == CharsetName::unknown) {
        std::fprintf(stderr,
                     "kef: KEF_CHARSET=%s ist unbekannt; der Zeichensatz folgt der Locale.\n",
                     charset_name);
    }
    setup.charset = choose_charset(charset_name, environment_codeset().c_str());
    if (!line_editor_built_in() || !at_terminal[STDIN_FILENO] || !at_terminal[STDERR_FILENO]) {
        return setup;
    }
    // The line editor decodes the keys by the environment's character type (where that locale
    // is installed).
    std::setlocale(LC_CTYPE, "");
    // A UTF-8 console in a locale that is not UTF-8, or not installed: the line editor must
    // still decode UTF-8, and C.UTF-8 does so where it exists.
    if (setup.charset == Charset::utf8 && !codeset_is_utf8()) std::setlocale(LC_CTYPE, "C.UTF-8");
    setup.line_editing = locale_reads_terminal();
    setup.history_file = history_file_of(std::getenv("HOME"));
    return setup;
}

Terminal::Terminal(const ConsoleSetup& setup, std::FILE* in, std::FILE* out, std::FILE* err)
    : charset_(setup.charset),
      interactive_(setup.at_terminal[0] && setup.at_terminal[2]),
      in_(in),
      out_(out),
      err_(err),
      raw_out_(out),
      raw_err_(err) {
    // In the UTF-8 setting the console streams convert; at a terminal they show control
    // characters, which texts of files and typed text may hold, instead of sending them. A
    // file or a pipe gets every byte as it is. Where such a stream cannot be made, the console
    // stream is used as it is.
    const bool utf8 = charset_ == Charset::utf8;
    const bool out_terminal = setup.at_terminal[1];
    const bool err_terminal = setup.at_terminal[2];
    if (utf8 || out_terminal) {
        const int out_mode = out_terminal ? _IOLBF : _IOFBF;
        if (std::FILE* f = open_console_writer(out, out_mode, utf8, out_terminal, keep_open)) {
            out_ = f;
        }
    }
    if (utf8 || err_terminal) {
        if (std::FILE* f = open_console_writer(err, _IONBF, utf8, err_terminal, keep_open)) {
            err_ = f;
        }
    }
    if (setup.line_editing) editor_ = LineEditor::open(in_, raw_err_, setup.history_file);
}

Terminal::~Terminal() {
    editor_.reset();
    for (std::FILE* wrapped : {out_, err_}) {
        if (wrapped != raw_out_ && wrapped != raw_err_) std::fclose(wrapped);
    }
}

std::vector<std::string> Terminal::arguments(int argc, char** argv) const {
    return std::vector<std::string>(argv + std::min(argc, 1), argv + argc);
}

FileSystem& Terminal::files_over(FileSystem& host) {
    if (charset_ == Charset::cp437) return host;
    converting_files_ = std::make_unique<ConvertingFileSystem>(host);
    return *converting_files_;
}

void Terminal::set_prompt(const std::string& prompt) {
    prompt_ = charset_ == Charset::utf8 ? cp437_to_utf8(prompt) : prompt;
}

LineStatus Terminal::read_line(std::string& line) {
    return editor_->read_line(prompt_, line);
}

}  // namespace kef
