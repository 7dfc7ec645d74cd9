// The codes of the scene file's keywords, as the loader's keyword table gives them.
#pragma once

namespace scene_keyword {

enum Code : int {
    kIf = 1,
    kElseIf = 2,
    kEndIf = 3,
    kCommand = 4,
    kCamera = 5,
    kTalkbox = 6,
    kDoor = 7,
    kButton = 8,
    kMoveTile = 9,
    kCheck = 10,
    kMusic = 11,
    kType = 12,
    kViewport = 13,
    kMagic = 14,
    kGate = 15,
    kAnimatedBackground = 16,
    kCloud = 17,
    kMap = 18,
    kUser = 19,
    kTalker = 20,
    kBoxWithFlag = 21,
    kBox = 22,
    kNoise = 23,
    kItem = 24,
    kSwitch = 25,
    kGateZero = 30,
    kRect = 31,
    kUserZero = 34,
    kStep = 35,
    kBoss = 48,
};

} // namespace scene_keyword
