// CoreActClass: one object's handle on an ACT, its named actions and the solid and shadow sprites of its
// sprite data file, shared with every other object of the same descriptor through the caches. Made by each
// object that draws sprites, deleted by it.
#pragma once

#include "graphics/act_descriptor.h"
#include "graphics/sprite_image.h"

class CoreActClass {
public:
    // Loads or reuses the descriptor, then loads or reuses its sprites. A descriptor or sprite data file
    // that cannot be opened leaves a set with no images: every lookup answers null.
    explicit CoreActClass(const char* descriptorName);
    ~CoreActClass();
    CoreActClass(const CoreActClass&) = delete;
    CoreActClass& operator=(const CoreActClass&) = delete;

    // The index of the first action named exactly NAME, or -1.
    int GetActionIndexByName(const char* name) const;
    // The action's frame count (0 for an action without frames); 1 for -1 and any other unknown action.
    int GetFrameCountForAction(int action) const;

    // The image number for an action's frame in a direction's block: (direction & 7) x images per
    // direction + the action's list[frame mod frame count]; -1 when there is none or it is not in the set.
    int ImageNumberFor(int action, unsigned short frame, unsigned char direction) const;
    // The shadow or solid sprite of that image number; null when there is none.
    ImageVectorWithHeader* GetShadowSpriteForAction(int action, unsigned short frame,
                                                    unsigned char direction) const;
    ImageVectorWithHeader* GetSolidSpriteForAction(int action, unsigned short frame,
                                                   unsigned char direction) const;

    // Takes a reference on the sprites of spriteFileName (loading them when no one holds them) in place of
    // any this object holds.
    void LoadActSpriteData(const char* spriteFileName, int xAdjust, int yAdjust);

    // The solid images (ImageCount() + 1 entries, the last null) and the shadow images (ImageCount()).
    ImageVectorWithHeader* const* SolidImages() const { return solidImages; }
    ImageVectorWithHeader* const* ShadowImages() const { return shadowImages; }
    int ImageCount() const { return imageCount; }
    int ImagesPerDirection() const { return imagesPerDirection; }
    int ActionCount() const { return actionCount; }
    // The action table, null when the descriptor could not be read.
    const ActAction* Actions() const { return actions; }

private:
    void ReleaseSprites();

    const ActAction* actions = nullptr;
    ImageVectorWithHeader* const* solidImages;
    ImageVectorWithHeader* const* shadowImages;
    int imageCount = 0;
    int imagesPerDirection = 0;
    int actionCount = 0;
    bool holdsSprites = false;
};
