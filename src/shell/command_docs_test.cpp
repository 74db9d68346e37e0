// The manual page and the fuzz dictionary against the command table: every command and every
// option letter of its table is in the manual's synopsis and described there in the words of
// its meaning, and every command word and option is in the fuzz dictionary.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "params/parameter_table.h"
#include "shell/commands.h"
#include "squad/store.h"
#include "testing/in_memory.h"
#include "testing/optional_parts.h"
#include "text/ascii.h"
#include "text/cp437.h"

namespace kef {
namespace {

// The path is taken relative to KEF_SOURCE_DIR, so the result does not depend on the working
// directory. A file that cannot be opened fails the test without ending it: the caller gets an
// empty string and goes on, and then fails its own check for a section or for entries.
std::string read_source_file(const std::string& path) {
    // Binary mode hands the bytes over as they are stored. The callers compare whole lines, such
    // as ".TP", so a carriage return left at a line's end would make them miss it.
    std::ifstream in(std::string(KEF_SOURCE_DIR) + "/" + path, std::ios::binary);
    EXPECT_TRUE(in) << path;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Empty lines inside the text are kept as empty strings, so positions match the file's lines; a
// newline at the very end adds no further line.
std::vector<std::string> split_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The escapes of the page, in UTF-8: it writes umlauts, quotes and dashes as escapes.
const std::pair<std::string_view, std::string_view> roff_escapes[] = {
    {"\\(:a", "ä"}, {"\\(:o", "ö"}, {"\\(:u", "ü"}, {"\\(:A", "Ä"}, {"\\(:O", "Ö"},
    {"\\(:U", "Ü"}, {"\\(ss", "ß"}, {"\\(Bq", "„"}, {"\\(lq", "“"}, {"\\(aq", "'"},
    {"\\(ga", "`"}, {"\\(mu", "×"}, {"\\-", "-"},   {"\\&", ""},    {"\\fB", ""},
    {"\\fI", ""},   {"\\fP", ""},   {"\\fR", ""},   {"\\ ", " "},   {"\\e", "\\"},
};

// A line of the page as the reader sees it, in CP437: font macros give their arguments (the
// alternating ones without blanks between them), other requests give nothing.
std::string plain_text(const std::string& line) {
    std::string text = line;
    if (line.starts_with('.')) {
        const std::size_t blank = line.find(' ');
        // The name starts behind the dot, hence the count of blank - 1: in ".BR wert" the blank is
        // at 3 and two characters are taken. Without a blank the rest of the line is the name.
        const std::string macro = line.substr(1, blank == std::string::npos ? blank : blank - 1);
        const bool joined = macro == "B" || macro == "I";
        // Two-letter font macros such as BR or IR pass; TP, SH, EX and EE fail on their letters,
        // so such requests yield an empty text.
        const bool alternating = macro.size() == 2 &&
                                 std::string_view("BIR").find(macro[0]) != std::string_view::npos &&
                                 std::string_view("BIR").find(macro[1]) != std::string_view::npos;
        text.clear();
        if ((!joined && !alternating) || blank == std::string::npos) return text;
        bool quoted = false;
        bool first = true;
        bool in_word = false;
        // Quotes group blanks into an argument and are dropped themselves. With BR, the arguments
        // wert " [" -h ] come out as "wert [-h]": the unquoted blanks vanish and the quoted one
        // stays, which is what lets option_letters_in see the "-" behind a bracket.
        for (const char c : line.substr(blank + 1)) {
            if (c == '"') {
                quoted = !quoted;
                in_word = true;
            } else if (c == ' ' && !quoted) {
                in_word = false;
            } else {
                if (!in_word && !first && joined) text += ' ';
                text += c;
                in_word = true;
                first = false;
            }
        }
    }
    std::string decoded;
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] != '\\') {
            decoded += text[i++];
            continue;
        }
        bool known = false;
        // No escape in the table is the beginning of another, so the order of its rows does not
        // matter. A new row that breaks this has to stand before the shorter one.
        for (const auto& [escape, meaning] : roff_escapes) {
            if (std::string_view(text).substr(i).starts_with(escape)) {
                decoded += meaning;
                i += escape.size();
                known = true;
                break;
            }
        }
        if (known) continue;
        // An escape missing from the table leaves a "?" in the text, so a comparison with a
        // table's wording fails there instead of passing over it.
        decoded += '?';
        // The length to skip follows from the form: four characters for a two-letter name in "("
        // form, up to the bracket for "[" form, otherwise two. A form cut off at the line's end
        // may push i beyond the text, which ends the loop; an unclosed bracket swallows the rest
        // of the line.
        if (text.compare(i, 2, "\\(") == 0) {
            i += 4;
        } else if (text.compare(i, 2, "\\[") == 0) {
            const std::size_t end = text.find(']', i);
            i = end == std::string::npos ? text.size() : end + 1;
        } else {
            i += 2;
        }
    }
    std::string cp437;
    // The page is compared with table text such as parameter names, which is CP437, so both sides
    // need the same encoding before any search.
    EXPECT_TRUE(utf8_to_cp437(decoded, cp437)) << line;
    return cp437;
}

// One command's entry in the section BEFEHLE: the names it gives, its synopsis lines and the
// sentences of its description (its examples left out).
struct ManualEntry {
    std::vector<std::string> names;
    std::vector<std::string> synopsis;
    std::vector<std::string> sentences;
};

// Cuts only at a period followed by a blank; the period stays with its sentence and the blank
// goes. "A. B." gives "A." and "B.", and an empty text gives one empty sentence. An abbreviation
// written with a blank, as in "z. B.", is cut too, which can part an option letter from its
// meaning.
std::vector<std::string> sentences_of(const std::string& text) {
    std::vector<std::string> sentences;
    std::size_t start = 0;
    for (std::size_t end = text.find(". "); end != std::string::npos;
         end = text.find(". ", start)) {
        sentences.push_back(text.substr(start, end + 1 - start));
        start = end + 2;
    }
    sentences.push_back(text.substr(start));
    return sentences;
}

// A comma at the end of a word announces another name, and the first word without one is the last
// name: "setze, = x" gives "setze" and "=", and the operand is left out.
std::vector<std::string> names_of(const std::string& synopsis) {
    std::vector<std::string> names;
    std::istringstream words(synopsis);
    for (std::string word; words >> word;) {
        const bool more = word.ends_with(',');
        if (more) word.pop_back();
        names.push_back(word);
        if (!more) break;
    }
    return names;
}

// Scans the section line by line: a tag line opens an entry, the line behind it is the synopsis,
// and text lines pile up in description until the entry is closed and the pile is cut into
// sentences. Names are derived last, from the finished synopses.
std::vector<ManualEntry> manual_entries() {
    const std::vector<std::string> lines = split_lines(read_source_file("docs/kef.1"));
    std::vector<ManualEntry> entries;
    std::size_t i = 0;
    while (i < lines.size() && lines[i] != ".SH BEFEHLE")
        ++i;
    // The check does not stop the function: without the section i is already at the end, the loop
    // below never runs and the result is empty.
    EXPECT_LT(i, lines.size()) << "no section BEFEHLE";
    std::string description;
    const auto close_entry = [&] {
        if (!entries.empty()) entries.back().sentences = sentences_of(description);
        description.clear();
    };
    bool in_entry = false;
    bool in_example = false;
    for (++i; i < lines.size() && !lines[i].starts_with(".SH"); ++i) {
        const std::string& line = lines[i];
        if (line == ".TP" || line == ".TQ") {
            if (line == ".TP") {
                // The close comes before the new entry is appended, because it writes to the last
                // one; the other way round the text would land in the entry just begun.
                close_entry();
                entries.emplace_back();
                in_entry = true;
            }
            // Advancing i here consumes the synopsis line, so that it is not read again as
            // description. A .TQ adds a further synopsis line to the same entry.
            if (++i < lines.size()) entries.back().synopsis.push_back(plain_text(lines[i]));
            continue;
        }
        // A paragraph break ends the entry: text after it belongs to no command until the next
        // .TP.
        if (line == ".PP") {
            close_entry();
            in_entry = false;
        }
        if (line == ".EX") in_example = true;
        if (line == ".EE") in_example = false;
        if (!in_entry || in_example) continue;
        const std::string text = plain_text(line);
        // Joining with one blank keeps a sentence whole across source lines, and gives a period at
        // a line's end the blank that sentences_of looks for.
        if (!text.empty()) description += (description.empty() ? "" : " ") + text;
    }
    close_entry();
    for (ManualEntry& entry : entries) {
        // Only the first synopsis line supplies names, so every name of a command has to stand
        // there and not behind a .TQ.
        if (!entry.synopsis.empty()) entry.names = names_of(entry.synopsis.front());
    }
    return entries;
}

// The letters of the option groups in text: a "-" at the start of a word, and the letters that
// follow it.
std::set<char> option_letters_in(const std::string& text) {
    std::set<char> letters;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The character before the dash decides: "[-ab]" gives a and b, while the dash in
        // "NL-Wert" follows a letter and gives none. A dash at the very start of the text counts
        // as well.
        if (text[i] != '-' ||
            (i > 0 && std::string_view(" [(|").find(text[i - 1]) == std::string_view::npos)) {
            continue;
        }
        for (std::size_t j = i + 1; j < text.size() && is_ascii_letter(text[j]); ++j)
            letters.insert(text[j]);
    }
    return letters;
}

// The pointer leads into the caller's vector, which must outlive it and stay unchanged. If two
// entries give the same name, the first one is found.
const ManualEntry* entry_naming(const std::vector<ManualEntry>& entries, std::string_view name) {
    for (const ManualEntry& entry : entries) {
        for (const std::string& entry_name : entry.names) {
            if (entry_name == name) return &entry;
        }
    }
    return nullptr;
}

// Checks both directions, so a command renamed in the table alone fails twice: its new name is
// missing from the manual, and the old one is unknown to the table.
TEST(Manual, NamesEveryCommandAndNoOther) {
    const std::vector<ManualEntry> entries = manual_entries();
    ASSERT_FALSE(entries.empty());
    for (const CommandEntry& row : command_table()) {
        EXPECT_NE(nullptr, entry_naming(entries, row.name)) << row.name;
    }
    for (const ManualEntry& entry : entries) {
        for (const std::string& name : entry.names) {
            const bool known =
                std::any_of(command_table().begin(), command_table().end(),
                            [&](const CommandEntry& row) { return row.name == name; });
            EXPECT_TRUE(known) << "the manual describes a command `" << name << "'";
        }
    }
}

// The synopsis names exactly the letters of the command's table, and its operands; each letter
// is named in a sentence of the description that holds its meaning.
TEST(Manual, SynopsisAndDescriptionOfEveryCommandMatchItsOptionTable) {
    const std::vector<ManualEntry> entries = manual_entries();
    for (const CommandEntry& row : command_table()) {
        const ManualEntry* entry = entry_naming(entries, row.name);
        // A command without an entry is already reported by the test above and is not reported
        // again here.
        if (entry == nullptr) continue;
        std::set<char> in_synopsis;
        std::string synopsis;
        for (const std::string& line : entry->synopsis) {
            in_synopsis.merge(option_letters_in(line));
            synopsis += line + "\n";
        }
        std::set<char> in_table;
        for (const CommandOption& option : row.syntax.options)
            in_table.insert(option.letter);
        // Comparing whole sets catches both a table letter that the synopsis lacks and a synopsis
        // letter that the table lacks.
        EXPECT_EQ(in_table, in_synopsis) << row.name << ":\n" << synopsis;
        if (row.syntax.operands.most > 0) {
            EXPECT_NE(std::string::npos, synopsis.find(row.syntax.operands.meaning))
                << row.name << ": " << row.syntax.operands.meaning << "\n"
                << synopsis;
        }
        for (const CommandOption& option : row.syntax.options) {
            // Letter and meaning have to meet in one sentence. Named in separate sentences they do
            // not count, and the meaning must match character for character.
            const bool described = std::any_of(
                entry->sentences.begin(), entry->sentences.end(), [&](const std::string& s) {
                    return option_letters_in(s).contains(option.letter) &&
                           s.find(option.meaning) != std::string::npos;
                });
            EXPECT_TRUE(described) << row.name << " -" << option.letter << ": no sentence names it "
                                   << "with `" << option.meaning << "'";
        }
    }
}

// The glossary names, each at the head of an entry of its own, every parameter and every
// value and column title that the reports print.
TEST(Manual, GlossaryNamesEveryParameterAndEveryValue) {
    const std::vector<std::string> lines = split_lines(read_source_file("docs/kef.1"));
    std::set<std::string> heads;
    bool in_section = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].starts_with(".SH")) in_section = lines[i] == ".SH BEGRIFFE";
        // The bounds check covers a .TP on the last line, which has no head after it.
        if (!in_section || lines[i] != ".TP" || i + 1 >= lines.size()) continue;
        std::string head = plain_text(lines[i + 1]);
        for (std::size_t start = 0; start < head.size();) {
            // The last piece has no separator, so its end is the text's length, and adding 2 then
            // ends the loop. "SWP, TWP" yields two heads.
            const std::size_t end = std::min(head.find(", ", start), head.size());
            heads.insert(head.substr(start, end - start));
            start = end + 2;
        }
    }
    ASSERT_FALSE(heads.empty()) << "no section BEGRIFFE";
    for (const ParameterEntry& entry : parameter_table)
        EXPECT_TRUE(heads.contains(entry.name)) << cp437_to_utf8(entry.name);
    // These titles are listed by hand, so a new report title is checked only once it is added
    // here. Each must equal a whole head, colon included.
    for (const char* title : {"NL-Wert", "GH-Wert", "RV-Wert", "SWP", "TWP", "WP:", "kKj:", "Geld",
                              "Laufbahn", "+/-", "Zeit", "Spieler", "Modell", "Summe", "Stand"}) {
        EXPECT_TRUE(heads.contains(title)) << title;
    }
}

// The manual's entry of bericht names every column of the page's table as its heading shows
// it and by the name that #sort= takes.
TEST(Manual, BerichtNamesEveryColumnAsThePageHeadsIt) {
    KEF_SKIP_UNLESS(database_built(),
                    "kef is built without SQLite: apt-get install "
                    "libsqlite3-dev, then configure again");
    MemoryFileSystem files;
    files.files["job.kef"] = ": 'Keller' T iv 9\nwert -h\nliste -s\nbericht\n";
    const InMemoryRun run = run_in_memory(files, {"-z", "job.kef"}, "", true);
    ASSERT_EQ(0, run.status) << run.out;
    const std::string& html = files.files["bericht.html"];
    const std::vector<ManualEntry> entries = manual_entries();
    const ManualEntry* entry = entry_naming(entries, "bericht");
    ASSERT_NE(nullptr, entry);
    // The entry is CP437, so it is turned back into UTF-8 before the page's names are searched in
    // it.
    std::string manual;
    for (const std::string& sentence : entry->sentences)
        manual += cp437_to_utf8(sentence) + " ";
    // Group 1 is the column's attribute value and group 2 the text of the button directly inside
    // the heading; both are looked up in the manual.
    const std::regex heading("data-spalte=\"([^\"]+)\"[^>]*><button type=\"button\">([^<]+)<");
    int columns = 0;
    for (auto it = std::sregex_iterator(html.begin(), html.end(), heading);
         it != std::sregex_iterator(); ++it, ++columns) {
        for (const std::string& name : {(*it)[1].str(), (*it)[2].str()})
            EXPECT_NE(std::string::npos, manual.find(name)) << name;
    }
    // Without this count the test would pass if the pattern found no heading at all, since the
    // loop would then check nothing. Adding or removing a column means changing the number.
    EXPECT_EQ(9, columns);
}

// The entries of the dictionary, their \xNN escapes decoded.
std::set<std::string> fuzz_dictionary() {
    std::set<std::string> entries;
    for (const std::string& line : split_lines(read_source_file("fuzz/kef.dict"))) {
        // Only lines that are quoted from end to end count; blank lines, comments and entries with
        // a label before the quote are skipped.
        if (line.size() < 2 || line.front() != '"' || line.back() != '"') continue;
        std::string entry;
        for (std::size_t i = 1; i + 1 < line.size(); ++i) {
            // For \x3a the two digits become the one byte 0x3a, a colon, and i moves on by 3 to
            // the last digit before the loop's own step. Digits that are not hexadecimal make
            // std::stoi throw, which fails the test.
            if (line[i] == '\\' && line[i + 1] == 'x' && i + 3 < line.size()) {
                entry += static_cast<char>(std::stoi(line.substr(i + 2, 2), nullptr, 16));
                // Any other escape stands for the character behind the backslash. The bound keeps
                // the closing quote from being taken as that character.
                i += 3;
            } else if (line[i] == '\\' && i + 2 < line.size()) {
                entry += line[++i];
            } else {
                entry += line[i];
            }
        }
        entries.insert(entry);
    }
    return entries;
}

// The check runs one way: the dictionary may hold more than the table. Each command name needs an
// entry equal to it, and an option letter h needs the entry "-h"; a longer entry containing them
// is not enough.
TEST(FuzzDictionary, HoldsEveryCommandWordAndOption) {
    const std::set<std::string> entries = fuzz_dictionary();
    ASSERT_FALSE(entries.empty());
    for (const CommandEntry& row : command_table()) {
        EXPECT_TRUE(entries.contains(std::string(row.name))) << row.name;
        for (const CommandOption& option : row.syntax.options) {
            EXPECT_TRUE(entries.contains(std::string("-") + option.letter))
                << row.name << " -" << option.letter;
        }
    }
}

}  // namespace
}  // namespace kef
