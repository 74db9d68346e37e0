// The options of a command, read by the command's table of options: letters behind a "-"
// (several may stand in one group, "-Gc"), words that name the file of a letter that takes
// one, and the command's operands. Case matters. One rule refuses what is no option, with one
// message for every command.
//
// A word that does not begin with "-" belongs to the first letter given before it that takes a
// word and has none yet; a word that no letter takes is the next operand while the command
// takes more, and else refused by its first character. An operand that begins with ' or " runs
// to the same quote again, blanks included, and is the text between them.
#pragma once

#include <array>
#include <span>
#include <string_view>
#include <vector>

#include "text/line.h"
#include "text/outcome.h"
#include "text/output.h"

namespace kef {

// Whether an option letter takes the next free word as its file name.
enum class OptionWord {
    none,      // the letter stands alone
    optional,  // a word may follow; without one the command takes its default
    required,  // a word must follow: "`c': Dateiname fehlt"
};

// One row of a command's table. Its meaning is what the letter asks for, in the words that the
// manual uses for it: a test finds them in the sentence of the manual that names the letter.
struct CommandOption {
    char letter;
    OptionWord word;
    std::string_view meaning;
};

// The words of a command that no letter takes.
struct Operands {
    int most = 0;                // how many the command takes
    std::string_view meaning{};  // what they name, as the manual's synopsis calls them
};

// What the text behind a command word may hold: its letters and its operands.
struct CommandSyntax {
    std::span<const CommandOption> options{};
    Operands operands{};
};

// What the text of one command gave, by its table of options.
class GivenOptions {
  public:
    // True when letter was given.
    bool has(char letter) const { return order_of(letter) != 0; }
    // The word that letter took (a part of the text, in both spellings); empty for none.
    LineText word(char letter) const;
    // Of the letters in letters, the one given last; '\0' when none was given.
    char last_of(std::string_view letters) const;
    // How many of the letters in letters were given.
    int count_of(std::string_view letters) const;
    // The operands, in the order given (each a part of the text, in both spellings).
    std::span<const LineText> operands() const { return operands_; }
    // The first character that is no option, or '\0'.
    char refused() const { return refused_; }

  private:
    friend GivenOptions parse_options(const CommandSyntax& syntax, const LineText& text);
    // The places of the letters from 'A' to 'z': kept small, as every command line makes one.
    static constexpr std::size_t letter_count = 'z' - 'A' + 1;

    int order_of(char letter) const;

    // Per letter: 0 when not given, else one more than the count of letters given
    // before its last mention.
    std::array<int, letter_count> order_{};
    std::array<LineText, letter_count> words_{};
    std::vector<LineText> operands_;
    char refused_ = '\0';
};

// The row of letter in table, or nullptr.
const CommandOption* find_option(std::span<const CommandOption> table, char letter);

GivenOptions parse_options(const CommandSyntax& syntax, const LineText& text);
// For a command without operands.
GivenOptions parse_options(std::span<const CommandOption> table, const LineText& text);

// The one refusal of options: when a character of the text was no option of the command
// named command, writes "`%c': keine `command'-Option" to out and gives refused; else ok.
Outcome refuse_unknown_option(const GivenOptions& given, std::string_view command, Output& out);
// When a letter that must take a word was given without one, writes "`%c': Dateiname fehlt"
// to out and gives refused; else ok.
Outcome refuse_missing_word(const GivenOptions& given, std::span<const CommandOption> table,
                            Output& out);

}  // namespace kef
