// Runs the transcript cases of one case file against the built kef.
//
// A case file is UTF-8 text; every section is turned into CP437 before it is used. A case:
//
//     === what the case shows
//     --- job             the command file job.kef of the usual case, run as `kef -z job.kef`:
//                         the arguments are those two unless an args section gives others,
//                         and the expected error stream begins with kef's line
//                         "job.kef: Datei wurde zur Eingabe geöffnet." before what a stderr
//                         section holds (or a merged one, where the streams are one)
//     --- args            one argument per line
//     --- file NAME       a file placed in the working directory before the run
//     --- database NAME   a squad database made in the working directory before the run: the
//                         section's SQL statements run on a new file of that name (with the
//                         flag utf8, as kef keeps its texts; the case requires "database")
//     --- stdin
//     --- stdout          expected standard output (empty when the section is missing)
//     --- stderr          expected error stream (empty when missing)
//     --- merged          standard output and the error stream written to one regular file, as
//                         `kef > f 2>&1` does: the expected content of that file (the stdout
//                         and stderr sections are then left out)
//     --- status          expected exit status (0 when missing)
//     --- written NAME    a file that the run must leave with exactly this content
//     --- files           every name the run leaves in its directory, one per line, sorted,
//                         paths relative to it, a directory with "/" at its end (so that no
//                         file the case does not name is left behind)
//     --- env             NAME=VALUE lines added to the environment
//     --- stdout-device   a path (such as /dev/full) that standard output is opened on instead;
//                         the stdout section is then not compared
//     --- stdin-device    a path (such as /dev/zero) that standard input is opened on instead
//     --- open-files      the number of files the run may hold open at once (its descriptor limit)
//     --- closed          console descriptors (0, 1, 2), one a line, that kef starts without
//     --- requires        optional parts of the system the case needs, one a line; so far
//                         "locale NAME" (a locale that must be installed, such as de_DE.UTF-8)
//                         and "database" (kef built with SQLite)
//
// Each section holds the lines up to the next "---" or "===" line; one empty line before a
// "===" line only separates the cases. Flags after the section
// header: "noeol" drops the line end of the last line, "escaped" decodes \n \r \t \0 \\,
// \xNN and \R{count}{text} (text repeated count times, for very long inputs), "utf8" keeps
// the section's UTF-8 bytes as they stand instead of turning them into CP437 (for what kef
// reads or writes in its UTF-8 setting). Each case runs in a fresh temporary directory with
// KEF_CHARSET=cp437; an env section can set another value.
//
// A case whose requirement is missing is skipped with a line that says what is missing and how
// to get it; when a case was skipped and none failed, the runner exits with 77, which CTest
// shows as a skipped test. Under KEF_REQUIRE_ALL=1 (as CI runs) a missing requirement fails
// the case instead.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "squad/store.h"
#include "testing/capture.h"
#include "testing/optional_parts.h"
#include "text/cp437.h"

namespace {

using kef::lines_of;
using kef::operator""_cp;

// The exit status of a run whose cases passed but for some that were skipped.
constexpr int skipped_status = 77;

struct Section {
    std::string kind;  // args, file, stdin, stdout, stderr, status, written, env, requires
    std::string name;  // for file and written
    std::string text;
};

struct Case {
    std::string title;
    int line = 0;
    std::vector<Section> sections;
    bool job = false;  // a job section: the file job.kef, run with -z
};

// The name of the default job and the line kef writes when it opens it.
constexpr const char* job_name = "job.kef";
const std::string job_opened =
    std::string(job_name) + ": " + "Datei wurde zur Eingabe geöffnet."_cp + "\n";

std::string decode_escapes(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 >= text.size()) {
            out.push_back(text[i]);
            continue;
        }
        const char c = text[++i];
        switch (c) {
            case 'n':
                out.push_back('\n');
                break;
            case 'r':
                out.push_back('\r');
                break;
            case 't':
                out.push_back('\t');
                break;
            case '0':
                out.push_back('\0');
                break;
            case '\\':
                out.push_back('\\');
                break;
            case 'R': {  // \R{count}{text}
                const std::size_t open_count = text.find('{', i);
                const std::size_t close_count = text.find('}', open_count);
                const std::size_t close_text = text.find('}', close_count + 2);
                const auto count = std::stoul(text.substr(open_count + 1, close_count));
                const std::string piece =
                    text.substr(close_count + 2, close_text - close_count - 2);
                for (std::size_t k = 0; k < count; ++k)
                    out += piece;
                i = close_text;
                break;
            }
            case 'x':
                if (i + 2 < text.size() + 1) {
                    out.push_back(static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16)));
                    i += 2;
                }
                break;
            default:
                out.push_back('\\');
                out.push_back(c);
                break;
        }
    }
    return out;
}

std::string to_cp437(const std::string& utf8, const std::string& where) {
    std::string out;
    if (!kef::utf8_to_cp437(utf8, out)) {
        std::cerr << where << ": not UTF-8\n";
        std::exit(2);
    }
    return out;
}

// The sections a case may have; file and written may stand once per name, every other once.
const std::set<std::string> section_kinds = {
    "job",        "args",    "file",     "stdin",  "stdout",        "stderr",
    "status",     "written", "files",    "env",    "stdout-device", "stdin-device",
    "open-files", "closed",  "requires", "merged", "database"};
const std::set<std::string> section_flags = {"noeol", "escaped", "utf8"};

// Ends the runner on a fault of the case file itself: a typo in a section header would
// otherwise drop the comparison it was meant to make.
[[noreturn]] void bad_case_file(const std::string& path, int line, const std::string& what) {
    std::cerr << path << ":" << line << ": " << what << "\n";
    std::exit(2);
}

std::vector<Case> parse_cases(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::cerr << path << ": cannot be read\n";
        std::exit(2);
    }
    std::vector<Case> cases;
    std::string line;
    int number = 0;
    Section* section = nullptr;
    std::vector<std::string> flags;
    auto finish = [&]() {
        if (section == nullptr) return;
        bool noeol = false, escaped = false, utf8 = false;
        for (const auto& flag : flags) {
            noeol |= flag == "noeol";
            escaped |= flag == "escaped";
            utf8 |= flag == "utf8";
        }
        if (noeol && !section->text.empty()) section->text.pop_back();
        if (!utf8) section->text = to_cp437(section->text, path + ": " + cases.back().title);
        if (escaped) section->text = decode_escapes(section->text);
        section = nullptr;
    };
    while (std::getline(in, line)) {
        ++number;
        if (line.rfind("=== ", 0) == 0) {
            // One empty line before a case separates it from the one before.
            if (section != nullptr && section->text.size() >= 2 &&
                section->text.ends_with("\n\n")) {
                section->text.pop_back();
            }
            finish();
            cases.push_back({line.substr(4), number, {}});
        } else if (line.rfind("--- ", 0) == 0 && !cases.empty()) {
            finish();
            std::istringstream header(line.substr(4));
            Section next;
            header >> next.kind;
            if (section_kinds.count(next.kind) == 0) {
                bad_case_file(path, number, "unknown section `" + next.kind + "'");
            }
            if (next.kind == "file" || next.kind == "written" || next.kind == "database") {
                header >> next.name;
            }
            if (next.kind == "job") {
                next.kind = "file";
                next.name = job_name;
                cases.back().job = true;
            }
            for (const Section& earlier : cases.back().sections) {
                if (earlier.kind == next.kind && earlier.name == next.name) {
                    const std::string named =
                        next.name.empty() ? next.kind : next.kind + " " + next.name;
                    bad_case_file(path, number, "section `" + named + "' given twice in one case");
                }
            }
            flags.clear();
            for (std::string flag; header >> flag;) {
                if (section_flags.count(flag) == 0) {
                    bad_case_file(path, number, "unknown flag `" + flag + "'");
                }
                flags.push_back(flag);
            }
            cases.back().sections.push_back(next);
            section = &cases.back().sections.back();
        } else if (section != nullptr) {
            section->text += line + "\n";
        }
    }
    finish();
    return cases;
}

std::string read_file(const std::filesystem::path& path, bool& exists) {
    std::ifstream in(path, std::ios::binary);
    exists = static_cast<bool>(in);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

void write_file(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// Shows a text with its control and non-ASCII bytes made visible.
std::string visible(const std::string& text) {
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\n') {
            out += "\\n\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (byte < 32 || byte >= 127) {
            char code[8];
            std::snprintf(code, sizeof code, "\\x%02X", byte);
            out += code;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

struct Run {
    std::string out, err;
    int status = -1;
};

Run run_kef(const std::string& kef, const std::filesystem::path& dir,
            const std::vector<std::string>& args, const std::vector<std::string>& env,
            const std::string& stdin_device, const std::string& stdout_device, int open_files,
            const std::vector<int>& closed, bool merged) {
    const auto in_path = dir / ".stdin", err_path = dir / ".stderr";
    const auto out_path = stdout_device.empty() ? dir / ".stdout" : std::filesystem::path();
    const pid_t child = fork();
    if (child == 0) {
        if (chdir(dir.c_str()) != 0) _exit(127);
        const int in =
            open(stdin_device.empty() ? in_path.c_str() : stdin_device.c_str(), O_RDONLY);
        const int out = stdout_device.empty()
                            ? open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644)
                            : open(stdout_device.c_str(), O_WRONLY);
        const int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(in, 0);
        dup2(out, 1);
        dup2(merged ? out : err, 2);
        for (int fd = 3; fd < 1024; ++fd)
            close(fd);  // kef starts with the console alone
        for (const int fd : closed)
            close(fd);
        if (open_files > 0) {
            const rlimit limit{static_cast<rlim_t>(open_files), static_cast<rlim_t>(open_files)};
            setrlimit(RLIMIT_NOFILE, &limit);
        }
        setenv("KEF_CHARSET", "cp437", 1);
        for (const auto& assignment : env)
            putenv(const_cast<char*>(assignment.c_str()));
        std::vector<char*> argv{const_cast<char*>(kef.c_str())};
        for (const auto& arg : args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        execv(kef.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    Run run;
    bool exists = false;
    if (stdout_device.empty()) run.out = read_file(out_path, exists);
    run.err = read_file(err_path, exists);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::filesystem::remove(in_path);
    if (stdout_device.empty()) std::filesystem::remove(out_path);
    std::filesystem::remove(err_path);
    return run;
}

// The names in dir, as the files section lists them.
std::string names_in(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
        std::string name = std::filesystem::relative(entry.path(), dir).string();
        if (entry.is_directory()) name += "/";
        names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    std::string text;
    for (const std::string& name : names)
        text += name + "\n";
    return text;
}

enum class Outcome { passed, failed, skipped };

// What is missing of the parts the case requires, with how to get it; empty when nothing is.
// A database of the statements sql in a new file at path; a statement that fails ends the
// runner, as a fault of the case file.
void make_database(const std::filesystem::path& path, const std::string& sql) {
    kef::Database db;
    if (db.open_file(path.string(), true, true) != kef::StoreStatus::ok ||
        db.execute(sql.c_str()) != kef::StoreStatus::ok) {
        std::cerr << path << ": the statements of the database section fail\n";
        std::exit(2);
    }
}

// A requirement of an unknown kind makes the case file unusable.
std::string missing_requirement(const std::string& file, const Case& c) {
    for (const Section& s : c.sections) {
        if (s.kind != "requires") continue;
        for (const std::string& line : lines_of(s.text)) {
            std::istringstream words(line);
            std::string kind, name;
            words >> kind >> name;
            if (kind == "locale" && !name.empty()) {
                if (!kef::locale_installed(name)) {
                    return "the locale " + name +
                           " is not installed (make it with: " + kef::how_to_make_locale(name) +
                           ")";
                }
                continue;
            }
            if (kind == "database") {
                if (!kef::database_built()) {
                    return "kef is built without the squad's database (apt-get install "
                           "libsqlite3-dev, then configure again)";
                }
                continue;
            }
            std::cerr << file << ":" << c.line << ": unknown requirement \"" << line << "\"\n";
            std::exit(2);
        }
    }
    return {};
}

Outcome run_case(const std::string& kef, const std::string& file, const Case& c) {
    if (const std::string missing = missing_requirement(file, c); !missing.empty()) {
        std::cout << file << ":" << c.line << ": " << c.title << "\n  ";
        if (kef::all_parts_required()) {
            std::cout << "fails: " << missing << ", and KEF_REQUIRE_ALL lets no case be skipped\n";
            return Outcome::failed;
        }
        std::cout << "skipped: " << missing << "\n";
        return Outcome::skipped;
    }
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("kef-transcript-" + std::to_string(getpid()) + "-" + std::to_string(c.line));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::vector<std::string> args, env;
    std::string stdin_text, want_out, want_err, stdin_device, stdout_device;
    int want_status = 0;
    int open_files = 0;
    bool merged = false;
    std::vector<int> closed;
    if (c.job) {
        args = {"-z", job_name};
        want_err = job_opened;
    }
    for (const Section& s : c.sections) {
        if (s.kind == "args") args = lines_of(s.text);
        if (s.kind == "env") env = lines_of(s.text);
        if (s.kind == "file") write_file(dir / s.name, s.text);
        if (s.kind == "database") make_database(dir / s.name, s.text);
        if (s.kind == "stdin") stdin_text = s.text;
        if (s.kind == "stdout") want_out = s.text;
        if (s.kind == "stderr") want_err += s.text;
        if (s.kind == "merged") {
            merged = true;
            want_out = s.text;
        }
        if (s.kind == "status") want_status = std::stoi(s.text);
        if (s.kind == "stdout-device") stdout_device = lines_of(s.text).at(0);
        if (s.kind == "stdin-device") stdin_device = lines_of(s.text).at(0);
        if (s.kind == "open-files") open_files = std::stoi(s.text);
        if (s.kind == "closed") {
            for (const std::string& fd : lines_of(s.text))
                closed.push_back(std::stoi(fd));
        }
    }
    // With both streams in one, kef's line on the job comes first there.
    if (c.job && merged) {
        want_out = want_err + want_out;
        want_err.clear();
    }
    write_file(dir / ".stdin", stdin_text);
    const Run run =
        run_kef(kef, dir, args, env, stdin_device, stdout_device, open_files, closed, merged);
    bool ok = true;
    auto check = [&](const char* what, const std::string& want, const std::string& got) {
        if (want == got) return;
        ok = false;
        std::cout << file << ":" << c.line << ": " << c.title << "\n  " << what
                  << " differs.\n--- expected\n"
                  << visible(want) << "\n--- actual\n"
                  << visible(got) << "\n";
    };
    if (stdout_device.empty()) check(merged ? "merged" : "stdout", want_out, run.out);
    check("stderr", want_err, run.err);
    check("status", std::to_string(want_status), std::to_string(run.status));
    for (const Section& s : c.sections) {
        if (s.kind == "files") check("files", s.text, names_in(dir));
        if (s.kind != "written") continue;
        bool exists = false;
        const std::string got = read_file(dir / s.name, exists);
        check(("written " + s.name).c_str(), s.text, exists ? got : "(no such file)");
    }
    std::filesystem::remove_all(dir);
    return ok ? Outcome::passed : Outcome::failed;
}

}  // namespace

// Writes the command files and console input of every case to dir, one file each.
int extract_corpus(const std::filesystem::path& dir, int argc, char** argv) {
    std::filesystem::create_directories(dir);
    int count = 0;
    for (int i = 3; i < argc; ++i) {
        for (const Case& c : parse_cases(argv[i])) {
            for (const Section& s : c.sections) {
                if (s.kind != "stdin" && !(s.kind == "file" && s.name.ends_with(".kef"))) continue;
                // The fuzz target reads the first byte as its mode: 0 for a command file.
                std::ofstream out(dir / ("case-" + std::to_string(++count)), std::ios::binary);
                out << (s.kind == "stdin" ? '\1' : '\0') << s.text;
            }
        }
    }
    std::cout << count << " inputs written to " << dir.string() << "\n";
    return 0;
}

int main(int argc, char** argv) {
    if (argc >= 3 && std::string(argv[1]) == "--extract") {
        return extract_corpus(argv[2], argc, argv);
    }
    if (argc != 3) {
        std::cerr << "usage: transcript_runner KEF CASE-FILE\n"
                     "       transcript_runner --extract DIR CASE-FILE...\n";
        return 2;
    }
    const std::string kef = std::filesystem::absolute(argv[1]).string();
    const std::vector<Case> cases = parse_cases(argv[2]);
    std::size_t passed = 0, failed = 0, skipped = 0;
    for (const Case& c : cases) {
        switch (run_case(kef, argv[2], c)) {
            case Outcome::passed:
                ++passed;
                break;
            case Outcome::failed:
                ++failed;
                break;
            case Outcome::skipped:
                ++skipped;
                break;
        }
    }
    std::cout << passed << " of " << cases.size() << " cases passed";
    if (skipped > 0) std::cout << ", " << skipped << " skipped";
    std::cout << "\n";
    if (failed > 0) return 1;
    return skipped > 0 ? skipped_status : 0;
}
