// MenuChoices.h -- the front end's ways into a game: a new game, the newest save continued, a save
// loaded, the newest quick or auto save loaded; the menu music that plays meanwhile, and the
// pending game path they fill.
//
// Each choice starts the loading music, fills the pending game path (the first map's level script
// for a new game, else the profile's folder), switches to the loading phase and shows the
// connecting window of the menu frame set with its mode, its save and a 0.5 s countdown. Main
// thread only.
#pragma once

#include "core/String.h"

// The first map of a new game.
constexpr const char* kFirstMapScript = "loc01heightmap.ls";
// The sound record of the music while a game loads.
constexpr const char* kLoadingMusic = "ui_loading";

String256_c& AppPendingGamePath();
// The map a save being loaded plays (its header's map name), which the loading screen's picture
// shows in place of the pending game path (then the profile's folder). The load screen sets it;
// every other way into a game clears it.
String256_c& AppLoadingMapName();

// Releases the current menu music and starts the sound record of that name as the new one, its
// volume faded from 0 to "cl_volume_music" over the time (0: at once). Nothing without a mixer.
void PlayMenuMusic(const char* name, double fadeTime);
// The menu music fades to silence over the time and is released when silent.
void MenuMusicFadeOut(double time);
// The current menu music, or null.
class FMSound_c;
FMSound_c* MenuMusicCurrent();

// The loading phase: the video background hides, the loading screen shows the map's load
// picture (not ready) and the loading phase's callback is installed; then, for the time on the
// engine clock, frames are run with the picture's opacity growing from 0 to 255 (a time of 0 or
// less: at once). The menus' loops run at most 1000 frames a second of their time, so a clock that
// stands still ends them too.
void FadeToLoadingPhase(double seconds);
// Frames run for the time on the engine clock (at least one): the input polled unless a demo is
// played back, the frames' pass and the frame presented.
void RenderFramesFor(double seconds);
// The loading music, the pending game path the script, the loading phase and the connecting
// window of a new game.
void OpenConnectingForNewGame(const char* script);

// The current profile's load-picture counters cleared, then a new game on the first map.
void StartNewGame();
// False (nothing done) when the profile has no save.
bool ContinueGame();
// Leaves a running game first.
void LoadSavedGame(const char* save);
// Leaves a running game first; without a quick or auto save the game stays in the menu.
void QuickLoadGame();
