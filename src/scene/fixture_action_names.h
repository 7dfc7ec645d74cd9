// The sprite action names of the fixtures, indexed by facing 0 .. 3 ("f", "b", "l", "r" in front of
// "stand", "open" or "opened"). Box_s_fstand holds the four stand names followed by the four opened names.
// Facings from the scene file are taken AND 3 before they index these tables.
#pragma once

extern const char* const Box_s_fstand[8];
extern const char* const Box_s_fopened[4];
extern const char* const Box_s_fopen[4];
extern const char* const Button_s_fstand[4];
extern const char* const Button0_s_fopen[4];
extern const char* const Button1_s_fopened[4];
extern const char* const Button2_s_fopen[4];
extern const char* const Button3_s_fstand[4];
extern const char* const Switch_s_fstand[4];
extern const char* const Switch_s_fopened[4];
extern const char* const Switch1_s_fopened[4];
extern const char* const Switch1_s_fstand[4];
extern const char* const Switch_s_fopen[4];

// The facing as a table index.
inline int FacingIndex(int facing) {
    return facing & 3;
}
