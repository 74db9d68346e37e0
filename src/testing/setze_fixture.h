// For the tests of this folder only: runs `setze` on a Parameters record of its own and gives
// back what it wrote. The tests write their lines and expected texts in UTF-8; the fixture
// turns them into CP437 on the way in and back on the way out.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "params/parameters.h"
#include "params/setze.h"
#include "testing/capture.h"
#include "text/cp437.h"
#include "text/notes.h"
#include "text/output.h"

namespace kef {

struct SetzeFixture {
    Parameters params;

    // Runs "setze <line>" as the command loop hands it over, with its line end.
    std::string setze(std::string_view line) {
        std::string rest;
        utf8_to_cp437(" " + std::string(line) + "\n", rest);
        return cp437_to_utf8(setze_bytes(rest));
    }

    // Runs setze on the rest of a line exactly as given, bytes unchanged both ways.
    std::string setze_bytes(std::string_view rest) {
        Notes none;
        return capture_output([&](Output& out) { setze_command(params, out, rest, none); });
    }
};

}  // namespace kef
