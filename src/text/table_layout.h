// The layout of kef's tables on an 80-column terminal, in one place for every table that
// shows players: `liste`, its comparison and its split of the changes, `plan`'s value line.
//
// A line's width is measured as a terminal shows it (a tab moves to the next multiple of 8),
// never guessed from fixed column widths. The player column of a table is as wide as its
// widest cell; each row shows the player's full display where that keeps every line within 80
// columns, else his compact display (positions, age, level and the level limit), and a name
// too long to stand beside even that stands on a line of its own above its row.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "text/output.h"

namespace kef {

inline constexpr std::size_t table_columns = 80;

// The columns a line takes on a terminal: one per byte, a tab up to the next multiple of 8.
std::size_t line_columns(std::string_view line);
// The widest line of text, its lines ended by line ends.
std::size_t widest_line(std::string_view text);

// A message made of pieces that stay whole on a line (a clause, a name with its comma), written
// with one blank between pieces: as one line where it fits 80 columns, else broken between
// pieces into lines of at most 80 columns, the lines after the first beginning with indent
// blanks. A piece longer than a line stands alone in its line. No line end after the last line.
std::string wrapped_pieces(const std::vector<std::string>& pieces, std::size_t indent);
// Appends the names to pieces, open before the first, a comma after each but the last and
// close after the last. The first name stays on the line of the piece before it (its label).
void append_names(std::vector<std::string>& pieces, const std::vector<std::string>& names,
                  std::string_view open, std::string_view close);

// A player as a table's first column shows him: his name (empty for none) and his display in
// full and in compact form.
struct PlayerCell {
    std::string name;
    std::string full;
    std::string compact;
};

// How a table shows its player column: the names beside their displays (name_width, 0 for
// none), and for each row whether it shows the full display.
class PlayerColumn {
  public:
    // Lays out the cells so that the column and the widest rest of any line (rest: what
    // follows the player column in its line, the blank after it included) stay within 80
    // columns where they can.
    // least is the width the column needs in any case (its title, a totals label).
    PlayerColumn(const std::vector<PlayerCell>& cells, std::size_t least, std::size_t rest);

    // The width of the whole column.
    std::size_t width() const { return width_; }
    // True when the name stands beside the display, false when it needs a line of its own.
    bool name_beside(const PlayerCell& cell) const { return cell.name.size() <= name_width_; }
    // The text of the column in the row of cell (row index): the name padded to the names'
    // width and a blank, or blanks in its place, and the display.
    std::string text(const PlayerCell& cell, std::size_t row) const;

  private:
    std::size_t name_width_ = 0;
    std::size_t width_ = 0;
    std::vector<bool> full_;
};

}  // namespace kef
