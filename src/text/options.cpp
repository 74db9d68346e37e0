/*
 * Parses a command's text into the options, option words and operands given, and reports what was
 * refused. parse_options goes through the text once, word by word, and records faults without
 * stopping or printing. The refuse functions then turn the result into a message and an outcome,
 * while last_of and count_of answer questions about groups of letters.
 */
#include "text/options.h"

#include <algorithm>

#include "text/cursor.h"

namespace kef {
namespace {

// Options are letters: their places run from 'A' to 'z', and every other character lies past
// the last.
std::size_t index_of(char letter) {
    // A character below 'A' gives a negative difference, which the cast turns into a huge index:
    // '0' is 48 - 65 = -17. One comparison with letter_count therefore rejects both sides of the
    // range.
    return static_cast<std::size_t>(static_cast<unsigned char>(letter) - 'A');
}

// Where the quote that closes an operand beginning at start stands; npos for an operand that
// is no quoted one.
std::size_t closing_quote(std::string_view text, std::size_t start) {
    // Reads text[start] unchecked, so start must lie inside the text.
    const char quote = text[start];
    if (quote != '\'' && quote != '"') return std::string_view::npos;
    return text.find(quote, start + 1);
}

}  // namespace

const CommandOption* find_option(std::span<const CommandOption> table, char letter) {
    const auto found =
        std::find_if(table.begin(), table.end(),
                     [letter](const CommandOption& option) { return option.letter == letter; });
    return found == table.end() ? nullptr : &*found;
}

int GivenOptions::order_of(char letter) const {
    const std::size_t index = index_of(letter);
    return index < letter_count ? order_[index] : 0;
}

LineText GivenOptions::word(char letter) const {
    const std::size_t index = index_of(letter);
    return index < letter_count ? words_[index] : LineText();
}

char GivenOptions::last_of(std::string_view letters) const {
    char last = '\0';
    int last_order = 0;
    for (const char letter : letters) {
        // A letter that was not given has order 0 and can't win. After "-a -b -a" the orders are a
        // = 3 and b = 2, so last_of("ab") is 'a'; with none given the result stays '\0'.
        if (order_of(letter) > last_order) {
            last = letter;
            last_order = order_of(letter);
        }
    }
    return last;
}

int GivenOptions::count_of(std::string_view letters) const {
    return static_cast<int>(
        std::count_if(letters.begin(), letters.end(), [this](char letter) { return has(letter); }));
}

GivenOptions parse_options(std::span<const CommandOption> table, const LineText& text) {
    return parse_options(CommandSyntax{table, {}}, text);
}

GivenOptions parse_options(const CommandSyntax& syntax, const LineText& line_text) {
    const std::span<const CommandOption> table = syntax.options;
    const std::string_view text = line_text.text();
    GivenOptions given;
    int letters_given = 0;
    // The letters that take a word, in the order given, and how many of them have one.
    std::array<char, GivenOptions::letter_count> waiting{};
    std::size_t waiting_count = 0;
    std::size_t served = 0;
    const auto refuse = [&given](char c) {
        // Only the first refused character is kept, so the message names the earliest fault.
        if (given.refused_ == '\0') given.refused_ = c;
    };
    Cursor cursor(text);
    for (cursor.skip_space(); !cursor.at_end(); cursor.skip_space()) {
        const std::size_t start = cursor.pos();
        while (!cursor.at_end() && scan_space.find(cursor.peek()) == std::string_view::npos)
            cursor.advance();
        const std::string_view word = text.substr(start, cursor.pos() - start);
        if (word.front() != '-') {
            if (served < waiting_count) {
                // Words go to the waiting letters in the order these were given: if a and b both
                // take one, "-ab x y" gives x to a and y to b. Waiting letters come before
                // operands.
                given.words_[index_of(waiting[served++])] = line_text.substr(start, word.size());
            } else if (given.operands_.size() < static_cast<std::size_t>(syntax.operands.most)) {
                const std::size_t closing = closing_quote(text, start);
                if (closing == std::string_view::npos) {
                    given.operands_.push_back(line_text.substr(start, word.size()));
                } else {
                    // The closing quote is sought in the whole text, so a quoted operand may hold
                    // blanks. The cursor is set behind the quote, and whatever follows directly is
                    // read as a new word.
                    given.operands_.push_back(line_text.substr(start + 1, closing - start - 1));
                    cursor.set_pos(closing + 1);
                }
            } else {
                refuse(word.front());
            }
            continue;
        }
        for (const char letter : word.substr(1)) {
            const CommandOption* option = find_option(table, letter);
            // The range test protects the arrays indexed by letter, even from a table entry
            // outside the range.
            if (option == nullptr || index_of(letter) >= GivenOptions::letter_count) {
                refuse(letter);
                continue;
            }
            const bool first_time = !given.has(letter);
            given.order_[index_of(letter)] = ++letters_given;
            // A repeated letter gets a new order but waits for no second word, which also keeps
            // waiting within its letter_count places.
            if (first_time && option->word != OptionWord::none) waiting[waiting_count++] = letter;
        }
    }
    return given;
}

Outcome refuse_unknown_option(const GivenOptions& given, std::string_view command, Output& out) {
    if (given.refused() == '\0') return Outcome::ok;
    // The command's name is a string_view with no promised terminator, hence the explicit length.
    out.print("`%c': keine `%.*s'-Option\n", given.refused(), static_cast<int>(command.size()),
              command.data());
    return Outcome::refused;
}

Outcome refuse_missing_word(const GivenOptions& given, std::span<const CommandOption> table,
                            Output& out) {
    for (const CommandOption& option : table) {
        // Goes by table order, so of several options lacking their word the one listed first is
        // named.
        if (option.word == OptionWord::required && given.has(option.letter) &&
            given.word(option.letter).empty()) {
            out.print("`%c': Dateiname fehlt\n", option.letter);
            return Outcome::refused;
        }
    }
    return Outcome::ok;
}

}  // namespace kef
