// The action step: pops the action on top of the stack and runs it with its parameters.
#include "characters/scene_class_user.h"
#include "core/message_box.h"
#include "scene/messages.h"

// Parameters lie beneath their action number and come off in the order in which the Queue calls
// name them: QueueThreeEvents(32024, 1, 5) is read back as 1, then 5. Each case must pop exactly
// its own parameters, or the next call would take a leftover parameter for an action number. What
// is pushed last runs first.
void SceneClassUser::RunAction() {
    const int action = PopQueuedElement();
    switch (action) {
    case 0:
        Idle();
        break;
    case 32000:
    case 32002: {
        // The two pops are separate statements because C++ does not fix the order in which
        // function arguments are evaluated; PlanWalk(PopQueuedElement(), PopQueuedElement()) could
        // swap x and y.
        const int x = PopQueuedElement();
        const int y = PopQueuedElement();
        PlanWalk(x, y, action == 32002);
        break;
    }
    case 32001:
    case 32003:
        SearchPath(PopQueuedElement(), action == 32003);
        break;
    case 32004:
        Step(PopQueuedElement());
        break;
    case 32005:
        WaitForWay(PopQueuedElement());
        break;
    case 32006: {
        const int x = PopQueuedElement();
        const int y = PopQueuedElement();
        GoNextToSquare(x, y);
        break;
    }
    case 32007:
        // The id is popped whether or not the object is still in the scene. If it has gone,
        // nothing is queued and the action simply ends.
        if (const GameWindowBase* target = SameSceneObject(PopQueuedElement())) {
            QueueThreeEvents(32006, target->cellX, target->cellY);
        }
        break;
    case 32008:
        Use(PopQueuedElement());
        break;
    case 32009:
        StrikeNeighbour();
        break;
    case 32010:
        Strike(PopQueuedElement());
        break;
    case 32011:
    case 32012: {
        const int frame = PopQueuedElement();
        const int blow = PopQueuedElement();
        // A blow number outside 0 to 2 falls back to 0, since it is added to the slot number below
        // and would otherwise select a slot of another kind.
        const int b = blow >= 0 && blow < 3 ? blow : 0;
        const int slot = (action == 32011 ? kSlotBlowFirstHalf : kSlotBlowSecondHalf) + b;
        SetSpriteFrames(slot, static_cast<unsigned>(frame));
        // One frame is shown per call, and the same action is queued again for the next. With 4
        // frames, the calls for frames 0 to 2 requeue and the call for frame 3 goes on to the next
        // stage. A slot without frames moves on at once.
        if (frame + 1 < SlotFrameCount(slot)) {
            QueueThreeEvents(action, frame + 1, b);
        } else if (action == 32011) {
            // Pushed before 32013, so the second half lies beneath it and starts after BlowLands
            // has run.
            QueueThreeEvents(32012, 0, b); // the blow lands between the two halves
            QueueEvent(32013);
        }
        break;
    }
    case 32013:
        BlowLands();
        break;
    case 32015:
        Approach(PopQueuedElement());
        break;
    case 32016: {
        const int attempt = PopQueuedElement();
        const int target = PopQueuedElement();
        FollowApproach(attempt, target);
        break;
    }
    case 32017:
        Think();
        break;
    case 32018:
        Hunt();
        break;
    case 32019:
        Wander();
        break;
    case 32020:
        Cast(PopQueuedElement());
        break;
    case 32021: {
        const int damage = PopQueuedElement();
        const int attacker = PopQueuedElement();
        TakeDamage(damage, attacker);
        break;
    }
    case 32022:
        HurtAnimation(PopQueuedElement());
        break;
    case 32023:
        mode = kModeDying;
        counter = 0;
        break;
    case 32024: {
        const int elapsed = PopQueuedElement();
        const int total = PopQueuedElement();
        // Passes the time by requeueing itself: started with elapsed 0 and total 3, it is run
        // three times, for 0, 1 and 2. A total of 1 or less ends after one run.
        if (elapsed + 1 < total) {
            QueueThreeEvents(32024, elapsed + 1, total);
        }
        break;
    }
    case 32025: {
        const int target = PopQueuedElement();
        const int value = PopQueuedElement();
        Talk(target, value);
        break;
    }
    case 32026: {
        const int target = PopQueuedElement();
        const int value = PopQueuedElement();
        Answer(target, value);
        break;
    }
    case 32028:
        // Starts the kSlotMagic animation at frame 0; 32029 then carries the frame number from
        // call to call. 32040 and 32041 do the same for kSlotSatt.
        QueueTwoEvents(32029, 0);
        break;
    case 32029:
        AnimateSlot(32029, kSlotMagic, PopQueuedElement());
        break;
    case 32031: {
        const int x = PopQueuedElement();
        const int y = PopQueuedElement();
        Place(x, y);
        break;
    }
    case 32032:
        primarySwitchSingleParam(MsgDetach, 0, 0);
        break;
    case 32038: {
        const int step = PopQueuedElement();
        const int steps = PopQueuedElement();
        Combo(step, steps);
        break;
    }
    case 32039: {
        const int frame = PopQueuedElement();
        // The action index must be stored before SetSpriteFrames, which is told only the slot and
        // the frame.
        actionIndex[kSlotPlayed] = PopQueuedElement();
        SetSpriteFrames(kSlotPlayed, static_cast<unsigned>(frame));
        break;
    }
    case 32040:
        QueueTwoEvents(32041, 0);
        break;
    case 32041:
        AnimateSlot(32041, kSlotSatt, PopQueuedElement());
        break;
    case 32042:
        GuardStance(PopQueuedElement());
        break;
    default:
        // An unknown number does not reveal how many parameters belong to it, so the rest of the
        // stack cannot be read reliably.
        ResetEventCounter();
        WrapperMessageBoxA("Miss Match", "AI");
        break;
    }
}
