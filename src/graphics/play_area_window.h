// The play-area window (495 x 480 at x 145 of the screen) that scene objects draw into during a session.
// The session creates it when a game starts and clears the pointer when it deletes it; outside a session
// it is null and drawing into it is skipped.
#pragma once

class GameWindow;

extern GameWindow* GameWindowRightSide;
