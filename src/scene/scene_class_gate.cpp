/*
 * Moves a character from the gate's scene to another one when it uses the gate's rectangle.
 * Attaching writes the gate's object id into the collision cells; a later interaction names the
 * actor, and PassThrough obtains the destination scene, detaches the actor, sets its new position
 * and stores it there, in that order. Selection and focus follow only for an actor that was
 * selected here.
 */
#include "scene/scene_class_gate.h"

#include <cstdio>

#include "files/printable_text.h"
#include "scene/messages.h"
#include "scene/party_lists.h"
#include "scene/scene_handler.h"
#include "scene/scene_object_support.h"

namespace {

constexpr uint32_t kClickKindWalkAndUse = 0x50;

bool InSelection(const SceneHandler* scene, const GameWindowBase* actor) {
    if (scene == nullptr) {
        return false;
    }
    GameWindowBase** selection = scene->SelectionList();
    for (int i = 0; i < SceneHandler::kSelectionEntries && selection[i] != nullptr; ++i) {
        if (selection[i] == actor) {
            return true;
        }
    }
    return false;
}

} // namespace

// Both corners belong to the rectangle, so x1 = 5 and x2 = 8 give a width of 4. A scene name
// longer than 19 characters is cut to fit its buffer with the terminator.
SceneClassGate::SceneClassGate(int x1, int y1, int x2, int y2, const char* sceneName, int destinationX,
                               int destinationY)
    : x(x1), y(y1), width(WrappedAdd(WrappedSub(x2, x1), 1)), height(WrappedAdd(WrappedSub(y2, y1), 1)),
      destinationX(destinationX), destinationY(destinationY) {
    if (sceneName != nullptr) {
        std::snprintf(destinationName.data(), destinationName.size(), "%s", sceneName);
    }
}

void SceneClassGate::primarySwitchSingleParam(int code, long long p1, long long) {
    switch (code) {
    case MsgAttach:
        owner = AsObject(p1);
        if (SceneHandler* scene = SceneOf(owner)) {
            scene->SetCollisionValueInRectangularRegion(
                x, y, width, height, static_cast<short>(TrackObjects(kClickKindWalkAndUse)));
        }
        break;
    case MsgInteract:
        PassThrough(p1);
        break;
    default:
        break;
    }
}

bool SceneClassGate0::MayPass() const {
    // The list ends at its first null record, and an empty party may pass. A member without an
    // object, or with one in another scene, holds everybody back.
    for (const CharacterRecord* record : TeamCharacterList) {
        if (record == nullptr) {
            break;
        }
        if (record->object == nullptr || record->object->owner != owner) {
            return false;
        }
    }
    return true;
}

void SceneClassGate::PassThrough(long long actorId) {
    GameWindowBase* actor = ObjectWithId(actorId);
    if (actor == nullptr || owner == nullptr || !MayPass()) {
        return;
    }
    // The destination is asked for before the actor leaves: a session that cannot hold another loader
    // answers none, and the actor then stays where it is instead of being left in no scene.
    GameWindowBase* destination = nullptr;
    owner->primarySwitchSingleParam(MsgOpenScene, AsParam(destinationName.data()), AsParam(&destination));
    if (destination == nullptr) {
        std::fprintf(stderr, "scene: gate: the scene \"%s\" cannot be opened; nobody goes through\n",
                     PrintableText(destinationName.data()).c_str());
        return;
    }
    SceneHandler* scene = SceneOf(owner);
    // Read before MsgDetach, while the actor still belongs to this scene and its selection list.
    const bool wasSelected = InSelection(scene, actor);
    actor->primarySwitchSingleParam(MsgDetach, 0, 0);
    actor->primarySwitchSingleParam(MsgSetPosition, destinationX, destinationY);
    destination->primarySwitchSingleParam(MsgStoreObject, AsParam(actor), 0);
    if (!wasSelected) {
        return;
    }
    // Clearing has to come before the actor is selected, or it would drop the actor as well.
    if (ClearsDestinationSelection()) {
        destination->primarySwitchSingleParam(MsgSelect, 0, 0);
    }
    destination->primarySwitchSingleParam(MsgSelect, AsParam(actor), 0);
    // The destination gets the focus only when nobody is left selected here; while others of a
    // selected group remain, it does not.
    if (scene != nullptr && scene->SelectionList()[0] == nullptr) {
        destination->primarySwitchSingleParam(MsgFocus, AsParam(actor), 0);
    }
}
