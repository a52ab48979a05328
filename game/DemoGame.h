// DemoGame.h -- the demo's single game, the one ./run.sh plays on the demo map.
//
// The demo stands in for the player in the front end: once the intro is over and a menu has shown
// for a short time it chooses the main menu's new game (the game intro is passed over as "-batch"
// passes it, and its end starts the new game), and once the loading screen shows that the game is
// ready it clicks it, which starts play. From then on it runs the demo's play steps, one
// function each, in the order of the step table kPlaySteps in DemoGame.cpp: a step runs once each
// frame of play, from the frame play begins, until it answers that it is done; the next one starts
// on the frame after. The last step plays on until the program ends. A game left (back in the
// menu) is not started again; a game loaded by a step is played on.
//
// Where a step goes: a step is a function `bool Demo<What>(DemoStep_t& step)` in DemoGame.cpp,
// entered in kPlaySteps between "begin play" and "play on" -- first the demo figure created on the
// map and joining the party, then two villagers of one pers made beside the hero and settling on
// the ground, then the party picking up and dropping an item, the demo figure's starting goods
// worn, a trader's generated stock and a stack split by a drop, casting a spell, a villager
// walking round the wall and through the house, a monster coming with its spells, the demo
// figure's ray of frost and fire ball at an enemy, the other villager idling, turning, walking,
// burning, dying and raised again by the game server's messages, the game saved into the
// first slot from the in-game menu and loaded back from the load screen (the load leaves the
// game: the demo goes back to the loading road and its click, and the steps go on with the next
// once play begins again), and last the villagers' day run by their brains: the road, a calm
// wait, home.
// A step does what a player or the scripts would do (through the client's messages or the game's
// own calls) and answers true once what it waits for has happened; it may keep what it needs in
// the step record.
//
// The road's stages are written to standard output as they happen, each line beginning "demo: ":
// the choice, the client's game states, the game server's flags for its client, the start of the
// server's game, the click and each play step begun. Main thread only.
#pragma once
#include <cstdint>

// What a play step sees: the frame's time, the time since the step began (this frame included),
// the frames it has run before this one, and two values of its own (0 when it begins).
struct DemoStep_t {
  double m_dFrameTime = 0.0;
  double m_dStepTime = 0.0;
  int32_t m_iFrame = 0;
  int32_t m_iValue = 0;
  void* m_pObject = nullptr;
};

// Who plays: the demo plays itself without a window (the tests, a run without a display) or when
// the command line asks for it with "--demo"; in a window the game is the player's, and the demo
// does nothing. On until the game's start decides.
bool DemoGameWanted(const char* commandLine);
void DemoGameSetOn(bool on);
bool DemoGameIsOn();
// One frame of the demo; the frame driver runs it each frame after the interface's pass. Nothing
// while the demo is off. While its play steps run the demo holds one camera input lock
// (g_nInputLock): the pointer and the keys do not move the view of the game it plays.
void DemoGameFrame(double dt);
// Each change of the road since the last look, as lines: the frame and the idle work look.
void DemoGameLogRoad();
// The demo back at its start: in the menu, its time and road forgotten, no step begun.
void DemoGameReset();
// After the game was left at the end: what is left of the session (game servers, lobby, client).
void DemoGameLogLeft();
// The name of the play step that runs, or null outside play.
const char* DemoGameCurrentStep();
// A line of the demo's road: "demo: " and the text, to standard output.
void DemoGameLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
