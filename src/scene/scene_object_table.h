// The table of the objects a handler owns (512 entries). The scene handler stores objects here, ticks them
// in index order and deletes them through it; holes left by deleted objects are reused lowest first.
#pragma once

#include <array>

class GameWindowBase;

class SceneObjectTable {
public:
    static constexpr int kCapacity = 512;

    // Puts the object into the lowest empty entry below the count, or at the count (which then grows).
    // Returns the index, or -1 with a diagnostic when all 512 entries are taken; the caller still owns
    // a refused object.
    int Store(GameWindowBase* object);

    // Nulls every entry that holds the object.
    void Forget(const GameWindowBase* object);

    GameWindowBase* At(int index) const;
    // One past the highest index ever used.
    int Count() const { return count; }

private:
    std::array<GameWindowBase*, kCapacity> entries{};
    int count = 0;
};
