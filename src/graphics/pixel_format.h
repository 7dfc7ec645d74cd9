// The display's 16-bit pixel format: where each colour channel sits in a pixel word, and the conversions
// of 8-bit channel values into a pixel and back. Every picture the game draws goes through these.
#pragma once

#include <cstdint>

// Bit position of each channel's lowest bit, and 8 minus the channel's width. They start as 5-5-5 and are
// derived from the primary surface's masks once at start-up (5-6-5 in practice).
extern int32_t RedOffset1;
extern int32_t GreenOffset1;
extern int32_t BlueOffset1;
extern int32_t InvRedOffset;
extern int32_t InvGreenOffset;
extern int32_t InvBlueOffset;
// Every channel's bits except its lowest one: ((p & RgbMask) >> 1) halves a pixel without carries from one
// channel into the next.
extern int32_t RgbMask;

// Sets the globals above from the three channel masks of the primary surface. Called once by the
// program's start-up, right after the primary surface exists; tests call it to switch formats.
void DerivePixelFormat(uint32_t redMask, uint32_t greenMask, uint32_t blueMask);

// Restores the 5-5-5 values the globals hold before the display is set up.
void ResetPixelFormat();

// Packs 8-bit channel values into a display pixel; the low bits that do not fit are dropped.
uint16_t PackPixel(int red, int green, int blue);

// A channel of a display pixel turned back to 8 bits, the dropped low bits zero (31 in 5 bits is 248).
int PixelRed(uint32_t pixel);
int PixelGreen(uint32_t pixel);
int PixelBlue(uint32_t pixel);

// A colour as stored in the sprite data files (always 5-6-5) converted into the display's format.
uint16_t FileColorToPixel(uint16_t fileColor);
