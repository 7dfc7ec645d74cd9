/*
 * Declares Low, which low.cpp defines to return a constant.
 */
#pragma once

int Low();
