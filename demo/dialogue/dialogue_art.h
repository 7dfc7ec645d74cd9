// The demo's dialogue art: the glyph sheet of the font, the talk-box picture and the window sprites of
// "win4.act" (the faces and the yes/no buttons).
#pragma once

#include <string>

// Writes font-sheet.png: 16 rows of 16 glyphs, black on white, as "morvik-data font build" reads it.
bool WriteFontSheet(const std::string& directory);
// Writes talkbox.bmp: 495 x 95 pixels, 8-bit palettised.
bool WriteTalkboxPicture(const std::string& directory);
// Writes the face and button frames and win4.src, the sprite source "morvik-data act build" compiles.
bool WriteWindowSprites(const std::string& directory);
