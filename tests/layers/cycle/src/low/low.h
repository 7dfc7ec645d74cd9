/*
 * Declares Low alone and includes nothing, so it compiles by itself.
 */
#pragma once

int Low();
