/*
 * Declares High for low.cpp, which includes this header without calling it.
 */
#pragma once

int High();
