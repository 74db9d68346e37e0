/*
 * Measures text in terminal columns, breaks messages between pieces and fits player names and
 * displays into one table column. Both the line measuring and the wrapping rest on the same
 * tab-aware count, while the player column counts plain string sizes. Its constructor fixes the
 * name width first, since that decides which rows have room for their full display; the row text
 * later only reads those choices.
 */
#include "text/table_layout.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace kef {

std::size_t line_columns(std::string_view line) {
    // Up to the first tab a character is a column.
    const std::size_t first_tab = line.find('\t');
    if (first_tab == std::string_view::npos) return line.size();
    std::size_t columns = first_tab;
    // A tab always moves on by at least one column: from 5 to 8, but from 8 to 16.
    for (const char c : line.substr(first_tab))
        columns = c == '\t' ? (columns / 8 + 1) * 8 : columns + 1;
    return columns;
}

std::size_t widest_line(std::string_view text) {
    std::size_t widest = 0;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        widest = std::max(widest, line_columns(text.substr(0, end)));
        // The last line may lack a line end, so the step past it is held to what remains.
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return widest;
}

std::string wrapped_pieces(const std::vector<std::string>& pieces, std::size_t indent) {
    std::string text;
    std::size_t line_start = 0;
    bool line_has_piece = false;
    for (const std::string& piece : pieces) {
        if (line_has_piece) {
            // The measured line includes its indent, as line_start lies before it. The 1 is the
            // joining blank; exactly 80 columns still fit.
            if (line_columns(std::string_view(text).substr(line_start)) + 1 + line_columns(piece) >
                table_columns) {
                text += '\n';
                line_start = text.size();
                text.append(indent, ' ');
            } else {
                text += ' ';
            }
        }
        text += piece;
        line_has_piece = true;
    }
    return text;
}

void append_names(std::vector<std::string>& pieces, const std::vector<std::string>& names,
                  std::string_view open, std::string_view close) {
    for (std::size_t i = 0; i < names.size(); ++i) {
        std::string piece = i == 0 ? std::string(open) : std::string();
        piece += names[i];
        piece += i + 1 < names.size() ? std::string_view(",") : close;
        if (i == 0 && !pieces.empty()) {
            pieces.back() += ' ';
            pieces.back() += piece;
        } else {
            pieces.push_back(std::move(piece));
        }
    }
}

PlayerColumn::PlayerColumn(const std::vector<PlayerCell>& cells, std::size_t least,
                           std::size_t rest) {
    // The sizes are unsigned, so a rest beyond 80 must give 0 here instead of wrapping around.
    const std::size_t room = table_columns > rest ? table_columns - rest : 0;
    std::size_t longest_name = 0, widest_compact = 0;
    for (const PlayerCell& cell : cells) {
        longest_name = std::max(longest_name, cell.name.size());
        widest_compact = std::max(widest_compact, cell.compact.size());
    }
    // Every name beside its display where each compact display fits beside the longest name;
    // else the names that leave room for the widest compact display.
    name_width_ = longest_name;
    if (longest_name > 0 && longest_name + 1 + widest_compact > room) {
        // With rest 45 the room is 35; a widest compact display of 11 leaves names up to 23, so
        // one of 30 loses its place and one of 6 sets the width.
        const std::size_t limit = room > widest_compact + 1 ? room - widest_compact - 1 : 0;
        name_width_ = 0;
        for (const PlayerCell& cell : cells) {
            if (cell.name.size() <= limit) name_width_ = std::max(name_width_, cell.name.size());
        }
    }
    const std::size_t names = name_width_ > 0 ? name_width_ + 1 : 0;
    width_ = least;
    full_.reserve(cells.size());
    for (const PlayerCell& cell : cells) {
        const bool full = names + cell.full.size() <= room;
        full_.push_back(full);
        width_ = std::max(width_, names + (full ? cell.full : cell.compact).size());
    }
}

std::string PlayerColumn::text(const PlayerCell& cell, std::size_t row) const {
    const std::string& display = row < full_.size() && full_[row] ? cell.full : cell.compact;
    if (name_width_ == 0) return display;
    const std::string name = name_beside(cell) ? cell.name : std::string();
    // A name kept here is never longer than name_width_, so the padding cannot wrap and is at
    // least one blank.
    return name + std::string(name_width_ - name.size() + 1, ' ') + display;
}

}  // namespace kef
