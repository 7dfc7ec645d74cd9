/*
 * Declares High alone and includes nothing, so it compiles by itself.
 */
#pragma once

int High();
