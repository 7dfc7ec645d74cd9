/*
 * Defines the constant name tables, mostly through one macro. The include matters: its extern
 * declarations give these const arrays external linkage, which they would otherwise lack.
 */
#include "scene/fixture_action_names.h"

// Relies on adjacent string literals being joined, so word must be a literal: "open" yields
// "fopen", "bopen", "lopen", "ropen".
#define MORVIK_FACINGS(word)                                                                                 \
    { "f" word, "b" word, "l" word, "r" word }

// The opened name sits four places after the stand name: facing 2 has "lstand" at 2 and "lopened"
// at 6.
const char* const Box_s_fstand[8] = {"fstand",  "bstand",  "lstand",  "rstand",
                                     "fopened", "bopened", "lopened", "ropened"};
const char* const Box_s_fopened[4] = MORVIK_FACINGS("opened");
const char* const Box_s_fopen[4] = MORVIK_FACINGS("open");
const char* const Button_s_fstand[4] = MORVIK_FACINGS("stand");
const char* const Button0_s_fopen[4] = MORVIK_FACINGS("open");
const char* const Button1_s_fopened[4] = MORVIK_FACINGS("opened");
const char* const Button2_s_fopen[4] = MORVIK_FACINGS("open");
const char* const Button3_s_fstand[4] = MORVIK_FACINGS("stand");
const char* const Switch_s_fstand[4] = MORVIK_FACINGS("stand");
const char* const Switch_s_fopened[4] = MORVIK_FACINGS("opened");
const char* const Switch1_s_fopened[4] = MORVIK_FACINGS("opened");
const char* const Switch1_s_fstand[4] = MORVIK_FACINGS("stand");
const char* const Switch_s_fopen[4] = MORVIK_FACINGS("open");

#undef MORVIK_FACINGS
