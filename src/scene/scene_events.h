// The codes of the event stacks on which the session and the scenes keep work for their next tick.
// Stack codes are codes of their own, not messages: they happen to share the range of the message numbers
// (32000 deletes an object here while message 32000 is MsgMove). Their values are fixed: the scene file's
// "talkbox" keyword pushes kEventStartDialogue, and a stack holds them between plain integers. Each code is
// pushed last, its values before it; a 0 below them ends the tick's work. The scene loader's stack is the
// one that holds real messages: those it delivers to its scene once the scene is handed over.
#pragma once

enum SceneEvent : int {
    kEventDeleteObject = 32000,  // below it: the object-table index of the object to delete
    kEventFocus = 32001,         // the session's: below it the object-table index of the scene to focus
    kEventStartDialogue = 32002, // a scene's: below it the two values of MsgStartDialogue
    kEventPartyEnters = 32003,   // a scene's, pushed when it is made: the party enters at the first tick
};
