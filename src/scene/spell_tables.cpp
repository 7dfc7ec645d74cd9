/*
 * Keeps the spell costs and the eight direction steps, and turns a level and a family into a
 * bounds-checked index into the costs.
 */
#include "scene/spell_tables.h"

const int32_t MpCostRelated_UnconfirmedLength[kCostTableEntries] = {
    -1,  1,   -1,  1,   0,   1,   1, // 0 .. 6
    30,  60,  100, 180, 300, 700,    // family 1
    50,  90,  150, 250, 450, 850,    // family 2
    30,  50,  70,  100, 200, 300,    // family 3
    70,  100, 180, 300, 400, 500,    // family 4
    25,  40,  50,  80,  100, 200,    // family 5
    50,  100, 150, 250, 500, 800,    // family 6
    100, 150, 180, 210, 240, 300,    // family 7
    50,  90,  120, 150, 200, 0,      // family 8
    40,  80,  150, 0,   0,   0,      // family 9
};

long long SpellCost(int32_t level, int32_t family) {
    // Widened to 64 bits before multiplying, so extreme arguments cannot overflow. Level 2 of
    // family 3 gives 2 + 18 = 20, cost 50; level 7 of family 1 gives 13, family 2's first cost.
    const long long index = static_cast<long long>(level) + 6LL * family;
    if (index < 0 || index >= kCostTableEntries) {
        return kCostOutsideTable;
    }
    return MpCostRelated_UnconfirmedLength[index];
}

const SpellStep MagicAnimRel[8] = {{0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}};
const SpellStep (&AnimationLookup)[8] = MagicAnimRel;
