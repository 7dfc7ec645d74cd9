// The sound-effect list "sfx.txt": records "slot name rate", ended by the first slot number below 1.
#include "audio/sound_effects.h"

#include "files/printable_text.h"
#include "files/text_records.h"
#include "files/unpacked_file.h"

#include <cstdio>

namespace {

constexpr char kSoundEffectList[] = "sfx.txt";

} // namespace

void ReadSoundEffectList(UnpackedFileBase* stream, const char* listName,
                         IDirectSoundBuffer* (*load)(const char* name, int rate)) {
    for (;;) {
        // The fields start from zero again for every record, so a value that a read does not fill
        // in cannot carry over from the record before and be taken for a valid slot.
        int32_t slot = 0;
        char name[128] = {};
        int32_t rate = 0;
        // The width 127 leaves room in name for the terminating zero.
        ReadInterpolatableString(stream, "%d %127s %d", &slot, name, &rate);
        if (slot < 1) {
            return;
        }
        if (slot >= kSfxSlots) {
            std::fprintf(stderr, "sfx: %s: slot %d of \"%s\" is above %d, record skipped\n", listName, slot,
                         PrintableText(name).c_str(), kSfxSlots - 1);
            continue;
        }
        IDirectSoundBuffer* sound = load(name, rate);
        // The old sound goes after the new one is loaded, and the slot is overwritten even when
        // load returned null: if slot 5 is listed twice and the second file is missing, slot 5
        // ends up empty.
        if (ListOfSfxBuffers[slot] != nullptr) {
            ListOfSfxBuffers[slot]->Release();
        }
        ListOfSfxBuffers[slot] = sound;
    }
}

void LoadSoundEffectList() {
    UnpackedFileBase* stream = UnpackedFileBase::LoadFileFromArchive(kSoundEffectList, kResourceBufferSize);
    if (stream == nullptr) {
        // Without a list the game simply has no effects.
        return;
    }
    // Leaving out the third argument selects RunMenuSound as the loader, so the device should be
    // open by now; without one, each record in range stores null.
    ReadSoundEffectList(stream, kSoundEffectList);
    UnpackedFileBase::CloseUnpackedFile(stream);
}
