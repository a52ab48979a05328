// GamePipes.h -- demo pipes: recording and playback of the input, the frame times and the
// states of the named random generators.
//
// Once per frame the frame driver calls GamePipeStep, which is one of three steps: the normal
// step samples input and time; the record step also appends one frame to the demo; the playback
// step applies the next recorded frame instead, feeding its events to the pipe mouse and
// keyboard, advancing the virtual time by the recorded frame length and forcing every named
// generator to its recorded state, so the game runs the same way again. While the game-pipes
// module is started, the game's current time is the virtual time (GamePipeGetTime).
//
// A demo file is a stream of version 1.0: the pipe mouse's and keyboard's initial states, then
// the label "GameRecord", the frame count, the frames' byte size and the frames. Every size and
// count read from a file is checked before use; a damaged frame ends the program with "Error
// event bytecode" (an event type 0, or a frame that runs past the recorded bytes) or "Invalid
// event bytecode" (a type above 5). Main thread only.
#pragma once
#include <cstdint>

#include "core/Module.h"

class ModuleGamePipes_c : public Module_c {
 public:
  ModuleGamePipes_c();
  // Finishes any demo, has the pipe devices made, stops and registers the three commands.
  bool Init() override;
  // Finishes any demo and forgets the pipe devices.
  void Shutdown() override;
  Module_c** GetDependencies() override;
};

ModuleGamePipes_c* GetModuleGamePipes();

// The current step; false when the recording or playback ended (then call GamePipeStop).
bool GamePipeStep();
// Finishes the demo (a recording is written out), frees the frames, makes the normal step
// current and sets the virtual time to the real time.
void GamePipeStop();
bool GamePipeIsPlaying();
bool GamePipeIsRecording();

// Ends any demo, then records into the file (a file that cannot be created records nothing).
void GamePipeStartRecord(const char* fileName);
// Ends any demo, then plays the file; a file that cannot be opened plays nothing.
void GamePipePlayDemo(const char* fileName);

// The game's current time: the virtual time while the module is started, else the clock.
double GamePipeGetTime();

// What a frame carries besides input: 19 words, written as 0, copied back on playback.
constexpr int kGamePipeFrameWords = 19;
const uint32_t* GamePipeGetFrameWords();
uint32_t GamePipeGetFramesRecorded();
uint32_t GamePipeGetFramesPlayed();
