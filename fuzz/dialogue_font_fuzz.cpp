// Font files of any bytes, and any text drawn with a font into the talk box: the first two bytes give the
// font file's length, the bytes after it are the text. The font must be refused unless it is whole, and
// no text may write outside the mask or the pictures.
#include "graphics/pixel_format.h"
#include "graphics/talkbox.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) {
        return 0;
    }
    size_t fontLength = static_cast<size_t>(data[0] | data[1] << 8);
    data += 2;
    size -= 2;
    if (fontLength > size) {
        fontLength = size;
    }
    auto font = std::make_unique<uint8_t[]>(kFontBytes);
    std::memset(font.get(), 0xFF, kFontBytes);
    ParseFontBytes({data, fontLength}, "fuzz.fnt", font.get());
    FontPixelMap = std::move(font);
    TalkboxImageVector = std::make_unique<int16_t[]>(kTalkboxWidth * kTalkboxHeight);
    const std::string text(reinterpret_cast<const char*>(data + fontLength), size - fontLength);
    TalkboxPicture picture;
    for (char mode : {char{0}, char{1}, char{2}}) {
        picture.Talkbox(text.c_str(), mode);
    }
    std::vector<uint8_t> mask(kTextMaskWidth * kTextMaskHeight);
    TalkboxTextFontRelated(mask.data(), kTextMaskWidth, FontPixelMap.get(), text.data(),
                           static_cast<int>(text.size()));
    ForgetDialogueFontAndTalkbox();
    return 0;
}
