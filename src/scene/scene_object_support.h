// What the fixtures and the scenery objects share: their scene and its camera, object ids from messages,
// the numbers their sprite files carry ("@sfx", "@item"), their story flags, and cell and counter
// arithmetic that wraps the way the game's 32-bit integers do instead of overflowing on odd data.
#pragma once

#include <cstdint>

class CoreActClass;
class GameWindowBase;
class SceneHandler;
class SceneClassCameraBase;

// The owner as a scene, or null when the object is not stored in one.
SceneHandler* SceneOf(GameWindowBase* owner);
// The camera of the owner's scene, or null (nothing is drawn then).
SceneClassCameraBase* CameraOf(GameWindowBase* owner);

// The object an id from a message names; null for an id outside ObjectList or a free entry.
GameWindowBase* ObjectWithId(long long id);

// Sends MsgStoreObject with a new object to the owner. An object that was not attached by it (a full
// scene table refuses objects) is deleted, so nothing is left without an owner.
void StoreInOwner(GameWindowBase* owner, GameWindowBase* object);

// Cell to map pixel (x 16), wrapping at 32 bits.
int32_t CellPixels(int32_t cell);
// a + b and a - b with 32-bit wrap-around.
int32_t WrappedAdd(int32_t a, int32_t b);
int32_t WrappedSub(int32_t a, int32_t b);

// Entry 0 or 1 of the sprite's "@sfx" action: the sound a fixture plays. 0 (nothing is played) when the
// sprite has no such action or the action is shorter than the entry asked for, so a sprite with a single
// sound never makes an object read past its action.
int SoundNumberOf(const CoreActClass& sprite, int entry);

// A fixture's story flag. Index 0 names no flag: it is never written, and reads as not set even though
// GameFlags[0] is 1 throughout a game (a box without flag would otherwise start open).
bool FixtureFlagSet(int flag);
void WriteFixtureFlag(int flag, int32_t value);

// MsgAttach of an object that draws: stores the owner and registers the object with it for drawing, in
// its bucket (list 0) or among the always drawn (list 1).
void AttachForDrawing(GameWindowBase* object, long long owner, int list);

// Draws a box, door or lever through its scene's camera: the image at the middle of its 2 x 2 cells,
// above everything of its row, then its shadow.
void DrawStandingFixture(GameWindowBase& fixture, const CoreActClass& sprite, int action, int32_t counter);

// Draws the solid image of frame (counter AND 0xFFFF) of the action at map pixel (x, y) with depth, then
// its shadow image at the same point with shadowDepth. A missing action, image or camera draws nothing.
void DrawFrameAndShadow(SceneClassCameraBase* camera, const CoreActClass& sprite, int action, int32_t counter,
                        int x, int y, int depth, int shadowDepth);
