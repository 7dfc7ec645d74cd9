#include "graphics/visual_list.h"

#include "files/text_records.h"
#include "files/unpacked_file.h"

#include <cstdio>
#include <cstring>

VisualTxtItem VisualTxtItems[kVisualTxtItemCount];

bool LoadVisualTxt() {
    std::memset(VisualTxtItems, 0, sizeof(VisualTxtItems));
    UnpackedFileBase* stream = UnpackedFileBase::LoadFileFromArchive("visual.txt", kResourceBufferSize);
    if (stream == nullptr) {
        std::fprintf(stderr, "movie: visual.txt: the movie list cannot be opened\n");
        return false;
    }
    // The widths keep over-long names inside the list's fields; the rest of such a word is skipped.
    for (VisualTxtItem& item : VisualTxtItems) {
        int32_t rate = 0;
        ReadInterpolatableString(stream, "%23s %19s %d", item.movieName, item.soundName, &rate);
        item.rate = rate;
    }
    UnpackedFileBase::CloseUnpackedFile(stream);
    return true;
}
