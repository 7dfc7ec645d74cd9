/*
 * Connects one drawing object to cached ACT data and answers which sprite to draw. The constructor
 * borrows the action table from the descriptor and takes a reference on a sprite set, which
 * ReleaseSprites gives back. Both sprite lookups go through ImageNumberFor, so solid and shadow
 * images are chosen by the same number.
 */
#include "graphics/core_act.h"

#include "graphics/act_caches.h"

namespace {

// What a set with no images points at: a solid array holding only its closing null.
ImageVectorWithHeader* const kNoImages[1] = {nullptr};

} // namespace

CoreActClass::CoreActClass(const char* descriptorName) : solidImages(kNoImages), shadowImages(kNoImages) {
    const ActDescriptor* descriptor =
        descriptorName != nullptr ? AcquireActDescriptor(descriptorName) : nullptr;
    if (descriptor == nullptr) {
        return;
    }
    // This points into the cached descriptor's own vector, so that descriptor must stay alive and
    // unchanged as long as this object uses it.
    actions = descriptor->actions.data();
    actionCount = static_cast<int>(descriptor->actions.size());
    imagesPerDirection = descriptor->imagesPerDirection;
    LoadActSpriteData(descriptor->spriteFile.c_str(), descriptor->xAdjust, descriptor->yAdjust);
}

CoreActClass::~CoreActClass() {
    ReleaseSprites();
}

void CoreActClass::ReleaseSprites() {
    // The solid array identifies the set to the cache, so it is handed back before the pointers
    // are reset. The flag keeps kNoImages from being released and makes a repeated call harmless.
    if (holdsSprites) {
        ReleaseSpriteSet(solidImages);
    }
    holdsSprites = false;
    solidImages = kNoImages;
    shadowImages = kNoImages;
    imageCount = 0;
}

void CoreActClass::LoadActSpriteData(const char* spriteFileName, int xAdjust, int yAdjust) {
    // The old set goes first, so a failed load leaves no images rather than the previous ones.
    ReleaseSprites();
    SpriteSetEntry* entry =
        spriteFileName != nullptr ? AcquireSpriteSet(spriteFileName, xAdjust, yAdjust) : nullptr;
    if (entry == nullptr) {
        return;
    }
    holdsSprites = true;
    solidImages = entry->sprites.solid.data();
    shadowImages = entry->sprites.shadow.data();
    imageCount = entry->sprites.ImageCount();
}

int CoreActClass::GetActionIndexByName(const char* name) const {
    if (name == nullptr) {
        return -1;
    }
    for (int i = 0; i < actionCount; ++i) {
        if (actions[i].name == name) {
            return i;
        }
    }
    return -1;
}

int CoreActClass::GetFrameCountForAction(int action) const {
    if (action < 0 || action >= actionCount) {
        return 1;
    }
    return static_cast<int>(actions[action].frames.size());
}

int CoreActClass::ImageNumberFor(int action, unsigned short frame, unsigned char direction) const {
    if (action < 0 || action >= actionCount || actions[action].frames.empty()) {
        return -1;
    }
    const std::vector<int32_t>& frames = actions[action].frames;
    // With 12 images per direction and frames {3, 4, 5}, direction 10 and frame 7 give (10 & 7) x
    // 12 + frames[7 % 3] = 24 + 4 = 28. The sum is 64-bit because both numbers come from the
    // descriptor and could overflow 32 bits.
    const int64_t image =
        static_cast<int64_t>(direction & 7) * imagesPerDirection + frames[frame % frames.size()];
    if (image < 0 || image >= imageCount) {
        return -1;
    }
    return static_cast<int>(image);
}

ImageVectorWithHeader* CoreActClass::GetShadowSpriteForAction(int action, unsigned short frame,
                                                              unsigned char direction) const {
    const int image = ImageNumberFor(action, frame, direction);
    return image < 0 ? nullptr : shadowImages[image];
}

ImageVectorWithHeader* CoreActClass::GetSolidSpriteForAction(int action, unsigned short frame,
                                                             unsigned char direction) const {
    const int image = ImageNumberFor(action, frame, direction);
    return image < 0 ? nullptr : solidImages[image];
}
