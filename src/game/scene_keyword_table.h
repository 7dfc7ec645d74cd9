// The loader's table of the scene file's keywords: each word, its code (game/scene_keyword_codes.h) and
// the arguments its line holds, which the loader reads in that order and the content tool's scene check
// checks against.
#pragma once

struct SceneKeyword {
    const char* word;
    int code;
    // Words of arguments read and dropped while the object class of this keyword is not part of the
    // engine yet; 0 for keywords that are run.
    int skippedArguments;
    // One letter per argument: d a decimal number, h a hexadecimal one, f a story flag (decimal), c a
    // condition ([!]flag), m a map file, s a sprite file, n a character (a name of the built-in table or a
    // sprite file), a an action name, g a scene name.
    const char* arguments;
};

// The keyword of that word, or null when the word is no keyword.
const SceneKeyword* FindSceneKeyword(const char* word);
