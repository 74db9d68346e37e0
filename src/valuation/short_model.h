// A short model for careers that can be checked by hand, shared by the valuation's tests: two
// rounds, a sale after round 1, one game per round against strength 5, 10 per point and 100
// per training step. A class F player of age ix (level loss 5) has two seasons, ix and x.
#pragma once

#include "params/parameters.h"

namespace kef {

inline Parameters short_model() {
    Parameters params;
    params.anzahl_runden = 2;
    params.letzter_handel = 1;
    params.spiele = all_rounds(1);
    params.staerke[2] = all_rounds(5);
    params.swp_wert = all_rounds_long(10);
    params.twp_wert = all_rounds_long(100);
    return params;
}

}  // namespace kef
