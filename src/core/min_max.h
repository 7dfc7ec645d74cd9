// The two integer helpers the game rules use everywhere.
#pragma once

inline int Maximum(int a, int b) {
    return a > b ? a : b;
}

inline int Minimum(int a, int b) {
    return a < b ? a : b;
}
