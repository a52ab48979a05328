// GamePipes.cpp -- the pipe steps, the demo file and the game-pipes module.
#include "input/GamePipes.h"

#include <cstring>

#include "core/Clock.h"
#include "core/ConsoleCommand.h"
#include "core/FileSystem.h"
#include "core/Memory.h"
#include "core/ModuleConsole.h"
#include "core/ModuleRandom.h"
#include "core/ModuleSerialize.h"
#include "core/RandomGenerator.h"
#include "core/Report.h"
#include "core/Serialize.h"
#include "core/StaticInit.h"
#include "input/GamePipeDevices.h"
#include "input/ModuleInput.h"
#include "platform/dinput/DInputKeys.h"
#include "platform/win32/Win32VirtualKeys.h"

namespace {
// Runs one input step per frame in one of three ways: polling live devices, polling and recording
// them, or replaying a recorded buffer into the pipe devices. All of it works on the single state
// g_Pipe. Recording appends frames to a fixed memory buffer, and stopping writes that buffer to
// the demo file; playback loads the whole buffer first and then consumes it frame by frame. Time,
// random generator states and the frame words travel with each frame, so a replayed step sees the
// recorded values. Starting either mode stops the current one first, and a step that returns false
// has already returned to normal.
constexpr uint32_t kDemoVersion = 0x00010000;  // 1.0
constexpr uint32_t kRecordBufferSize = 2097152;
constexpr uint32_t kFrameHeaderSize = 93;  // time, key-frame flag, event count, generator count, words
// The event count follows the 8-byte time and the 1-byte key-frame flag.
constexpr uint32_t kEventCountOffset = 9;

// Each event is stored as this type byte followed by its payload: 2 bytes for a key, 8 for a
// cursor or position, 4 for buttons or wheel. The values are part of the demo format and must not
// be renumbered; playback treats 0 as damage.
enum EventType_t : uint8_t {
  EVENT_KEY = 1,
  EVENT_CURSOR = 2,
  EVENT_POSITION = 3,
  EVENT_BUTTONS = 4,
  EVENT_WHEEL = 5,
};

enum PipeStep_t { STEP_NORMAL, STEP_RECORD, STEP_PLAYBACK };

struct PipeState_t {
  PipeStep_t m_eStep = STEP_NORMAL;
  // Owned by the pipe. It is a writer during a recording, a reader only while a demo loads, and
  // null during playback, which runs from the buffer.
  Serializeable_c* m_pStream = nullptr;
  char m_szFileName[256] = {};
  uint8_t* m_pFrames = nullptr;
  uint32_t m_uFramesSize = 0;  // the buffer's size (recording) or the recorded byte size
  uint32_t m_uPosition = 0;    // the write position (recording) or the next frame (playback)
  uint32_t m_uFrameCount = 0;  // the recorded frame count (playback)
  uint32_t m_uFramesRecorded = 0;
  // Counts recorded steps as well as played ones.
  uint32_t m_uFramesPlayed = 0;
  // The time GamePipeGetTime reports once the module has started; it changes only at a step, start
  // or stop, so it holds still within a frame.
  double m_dVirtualTime = 0.0;
  double m_dPreviousSample = 0.0;
  bool m_bHasPreviousSample = false;
  // Set by GamePipeStartRecord and cleared by the first recorded frame, which is therefore the
  // only key frame of a recording.
  bool m_bKeyFrame = false;
  int32_t m_iLastCursorX = 0, m_iLastCursorY = 0;
  float m_fLastX = 0, m_fLastY = 0, m_fLastWheel = 0;
  uint32_t m_uLastButtons = 0;
  uint32_t m_auWords[kGamePipeFrameWords] = {};
};
PipeState_t g_Pipe;

// ------------------------------------------------------------------------------------------
// Recording

bool FitsInBuffer(uint32_t bytes) { return g_Pipe.m_uPosition + bytes < g_Pipe.m_uFramesSize; }

// Does no bounds check itself; callers must have asked FitsInBuffer for the bytes first.
void Put(const void* data, uint32_t bytes) {
  std::memcpy(g_Pipe.m_pFrames + g_Pipe.m_uPosition, data, bytes);
  g_Pipe.m_uPosition += bytes;
}

// Appends one event when it fits before the buffer's last byte; false when it was dropped.
bool PutEvent(uint8_t type, const void* payload, uint32_t bytes, uint32_t eventCountAt) {
  // Checked for type and payload together, so an event is stored whole or not at all.
  if (!FitsInBuffer(1 + bytes)) return false;
  Put(&type, 1);
  Put(payload, bytes);
  uint32_t count;
  // The count in the frame's header is raised after each stored event, so it always matches the
  // events that follow it. It is reached through memcpy because offset 9 of a frame need not be
  // aligned for a 4-byte integer.
  std::memcpy(&count, g_Pipe.m_pFrames + eventCountAt, 4);
  ++count;
  std::memcpy(g_Pipe.m_pFrames + eventCountAt, &count, 4);
  return true;
}

// Writes only what differs from the last recorded values, except on a key frame, which writes all
// four events because those values may come from an earlier recording.
void RecordMouse(uint32_t eventCountAt, bool keyFrame) {
  if (!g_pMouse) return;
  int32_t cursor[2];
  g_pMouse->GetCursorPos(&cursor[0], &cursor[1]);
  float position[2];
  g_pMouse->GetPosition(&position[0], &position[1]);
  uint32_t buttons = g_pMouse->GetButtonMask();
  float wheel = g_pMouse->GetWheel();

  // The remembered cursor is updated only when the event was really stored; one dropped for lack
  // of room still counts as changed in the next frame. The other three values follow the same
  // rule.
  if ((keyFrame || cursor[0] != g_Pipe.m_iLastCursorX || cursor[1] != g_Pipe.m_iLastCursorY) &&
      PutEvent(EVENT_CURSOR, cursor, 8, eventCountAt)) {
    g_Pipe.m_iLastCursorX = cursor[0];
    g_Pipe.m_iLastCursorY = cursor[1];
  }
  if ((keyFrame || position[0] != g_Pipe.m_fLastX || position[1] != g_Pipe.m_fLastY) &&
      PutEvent(EVENT_POSITION, position, 8, eventCountAt)) {
    g_Pipe.m_fLastX = position[0];
    g_Pipe.m_fLastY = position[1];
  }
  if ((keyFrame || buttons != g_Pipe.m_uLastButtons) && PutEvent(EVENT_BUTTONS, &buttons, 4, eventCountAt))
    g_Pipe.m_uLastButtons = buttons;
  if ((keyFrame || wheel != g_Pipe.m_fLastWheel) && PutEvent(EVENT_WHEEL, &wheel, 4, eventCountAt))
    g_Pipe.m_fLastWheel = wheel;
}

bool RecordStep() {
  InputPollDevices();
  double real = TimeGetSeconds();
  // Without an earlier sample there is no interval to measure, so the frame is given a length of
  // 1/30 second.
  if (!g_Pipe.m_bHasPreviousSample) {
    g_Pipe.m_dPreviousSample = real - 1.0 / 30.0;
    g_Pipe.m_bHasPreviousSample = true;
  }
  double frameTime = real - g_Pipe.m_dPreviousSample;
  g_Pipe.m_dVirtualTime = real;
  g_Pipe.m_dPreviousSample = real;

  // Each generator adds 4 bytes to the header, so two of them make it 93 + 8 = 101 bytes. The
  // number must equal the length of the list walked below, since playback uses it to find the
  // first event.
  uint32_t generators = static_cast<uint32_t>(RandomGeneratorCount());
  // A header that no longer fits ends the recording: what was recorded so far is kept.
  if (!FitsInBuffer(kFrameHeaderSize + 4 * generators)) {
    GamePipeStop();
    return false;
  }
  uint32_t frameStart = g_Pipe.m_uPosition;
  uint8_t keyFrame = g_Pipe.m_bKeyFrame ? 1 : 0;
  uint32_t zero = 0;
  Put(&frameTime, 8);
  Put(&keyFrame, 1);
  // A placeholder for the event count, which PutEvent raises in place.
  Put(&zero, 4);
  Put(&generators, 4);
  Put(g_Pipe.m_auWords, sizeof(g_Pipe.m_auWords));
  // Zeroed once written, so each frame stores only the words set since the previous one.
  std::memset(g_Pipe.m_auWords, 0, sizeof(g_Pipe.m_auWords));
  for (RandomGeneratorNode_t* node = RandomGeneratorList(); node; node = node->m_pNext) {
    uint32_t state = node->m_pGenerator->GetSeed();
    Put(&state, 4);
  }

  uint32_t eventCountAt = frameStart + kEventCountOffset;
  RecordMouse(eventCountAt, keyFrame != 0);
  const uint16_t* keys = g_pKeyboard ? g_pKeyboard->GetKeyEvents() : nullptr;
  const int keyCount = keys ? InputDeviceKeyboard_c::CountEvents(keys) : 0;
  // The key frame carries no key events; the key states at the start of a recording are in the
  // keyboard chunk at the head of the file.
  if (!keyFrame)
    for (int i = 0; i < keyCount; ++i) PutEvent(EVENT_KEY, &keys[i], 2, eventCountAt);
  g_Pipe.m_bKeyFrame = false;

  ++g_Pipe.m_uFramesRecorded;
  ++g_Pipe.m_uFramesPlayed;
  // Escape released first in a frame ends the recording.
  if (keyCount > 0 && keys[0] == DIK_ESCAPE) {
    GamePipeStop();
    return false;
  }
  return true;
}

// ------------------------------------------------------------------------------------------
// Playback

// Bounds of the frame being applied: any read past the recorded bytes is a damaged frame.
const uint8_t* Take(uint64_t bytes) {
  // Compared with what remains instead of adding to the position, so a huge size cannot wrap
  // around; the position never exceeds the size, so the subtraction cannot either.
  if (bytes > g_Pipe.m_uFramesSize - g_Pipe.m_uPosition) FatalError("Error event bytecode");
  const uint8_t* data = g_Pipe.m_pFrames + g_Pipe.m_uPosition;
  g_Pipe.m_uPosition += bytes;
  return data;
}

template <typename T>
T TakeValue() {
  T value;
  std::memcpy(&value, Take(sizeof(T)), sizeof(T));
  return value;
}

// The next frame's words, when a whole header remains.
void CopyNextWords() {
  if (g_Pipe.m_uFramesSize - g_Pipe.m_uPosition < kFrameHeaderSize) return;
  // The words start 17 bytes into a frame, after the time (8), the flag (1) and the two counts (4
  // each). The position is not moved, because ApplyFrame still has to read this header.
  std::memcpy(g_Pipe.m_auWords, g_Pipe.m_pFrames + g_Pipe.m_uPosition + 17, sizeof(g_Pipe.m_auWords));
}

void ApplyFrame(GamePipeMouse_c* mouse, GamePipeKeyboard_c* keyboard) {
  double frameTime = TakeValue<double>();
  Take(1);  // the key-frame flag
  uint32_t events = TakeValue<uint32_t>();
  uint32_t generators = TakeValue<uint32_t>();
  Take(sizeof(g_Pipe.m_auWords));
  // Widened to 64 bits before multiplying, so a damaged generator count cannot wrap to a small
  // size and pass the check in Take.
  const uint8_t* states = Take(4 * static_cast<uint64_t>(generators));
  // Playback time advances by the recorded frame lengths, not by the clock, so it does not depend
  // on how fast the replay runs.
  g_Pipe.m_dVirtualTime += frameTime;

  // Recorded states and generators are walked side by side, as far as both go.
  RandomGeneratorNode_t* node = RandomGeneratorList();
  for (uint32_t i = 0; i < generators && node; ++i, node = node->m_pNext) {
    uint32_t state;
    std::memcpy(&state, states + 4 * i, 4);
    node->m_pGenerator->SetSeed(state);
  }

  for (uint32_t i = 0; i < events; ++i) {
    uint8_t type = TakeValue<uint8_t>();
    switch (type) {
      case 0:
        FatalError("Error event bytecode");
      case EVENT_KEY: {
        // The payload is taken even when the device is absent; otherwise the next type byte would
        // be read from the middle of this event.
        uint16_t key = TakeValue<uint16_t>();
        if (keyboard) keyboard->PushKeyEvent(key);
        break;
      }
      case EVENT_CURSOR: {
        // The declarators are evaluated from left to right, so x is read before y, as they were
        // recorded.
        int32_t x = TakeValue<int32_t>(), y = TakeValue<int32_t>();
        if (mouse) mouse->SetCursorPos(x, y);
        break;
      }
      case EVENT_POSITION: {
        float x = TakeValue<float>(), y = TakeValue<float>();
        if (mouse) mouse->SetPosition(x, y);
        break;
      }
      case EVENT_BUTTONS: {
        uint32_t mask = TakeValue<uint32_t>();
        if (mouse) mouse->SetButtons(mask);
        break;
      }
      case EVENT_WHEEL: {
        float wheel = TakeValue<float>();
        if (mouse) mouse->SetWheel(wheel);
        break;
      }
      default:
        FatalError("Invalid event bytecode");
    }
  }
}

bool PlaybackStep() {
  // Escape held on the real keyboard, not on the devices the demo feeds.
  if (g_Pipe.m_uFramesPlayed >= g_Pipe.m_uFrameCount || (GetKeyState(VK_ESCAPE) & 0x8000)) {
    GamePipeStop();
    return false;
  }
  GamePipeMouse_c* mouse = g_pPipeMouse;
  GamePipeKeyboard_c* keyboard = g_pPipeKeyboard;
  // The devices are not polled here. The previous state has to be saved and the old key events
  // dropped before ApplyFrame stores new values, and the button events can be built only after it.
  if (mouse) mouse->RememberPrevious();
  if (keyboard) keyboard->ClearFrameEvents();
  ApplyFrame(mouse, keyboard);
  ++g_Pipe.m_uFramesPlayed;
  // Loads the words ahead of their frame: when recorded, they were set before the step that stored
  // them, so during playback the game must see them before that step too. After the last frame the
  // words stay as they are.
  if (g_Pipe.m_uFramesPlayed < g_Pipe.m_uFrameCount) CopyNextWords();
  if (mouse) mouse->BuildButtonEvents();
  return true;
}

// ------------------------------------------------------------------------------------------
// Starting and finishing

void FreeFrames() {
  MemFree(g_Pipe.m_pFrames);
  g_Pipe.m_pFrames = nullptr;
  g_Pipe.m_uFramesSize = 0;
  g_Pipe.m_uPosition = 0;
}

// Must run before FreeFrames, since a recording's frames and their size are still needed here. A
// reader left over from a failed load is only closed and deleted. The written order of label,
// frame count, byte size and frames is what GamePipePlayDemo reads.
void FinishDemo() {
  Serializeable_c* stream = g_Pipe.m_pStream;
  if (!stream) return;
  // Taken out of the pipe first, so a further call finds nothing left to finish.
  g_Pipe.m_pStream = nullptr;
  bool writer = !stream->IsReading();
  if (writer) {
    uint32_t count = g_Pipe.m_uFramesRecorded;
    uint32_t used = g_Pipe.m_uPosition;
    stream->TransferLabel("GameRecord");
    stream->TransferValue(count);
    stream->TransferValue(used);
    stream->Transfer(g_Pipe.m_pFrames, used);
  }
  stream->Close();
  delete stream;
  if (writer) FileRegister(g_Pipe.m_szFileName);
}

void RememberName(const char* fileName) {
  std::strncpy(g_Pipe.m_szFileName, fileName ? fileName : "", sizeof(g_Pipe.m_szFileName) - 1);
  // strncpy writes no terminator when the name fills the space it is given, so the last byte is
  // set by hand; longer names are cut to 255 characters.
  g_Pipe.m_szFileName[sizeof(g_Pipe.m_szFileName) - 1] = 0;
}

// The three console commands, each taking the file name.
class ConCmd_game_pipes_play_demo_c : public ConsoleCommand_c {
 public:
  ConCmd_game_pipes_play_demo_c() : ConsoleCommand_c("game_pipes_play_demo", "s") {
    m_pHelp = "plays demo file";
  }
  void Execute(const ConArgs_c& args, bool& result) override { GamePipePlayDemo(args.GetString(0)); }
};
class ConCmd_game_pipes_start_record_c : public ConsoleCommand_c {
 public:
  ConCmd_game_pipes_start_record_c() : ConsoleCommand_c("game_pipes_start_record", "s") {
    m_pHelp = "starts recording of demo file";
  }
  void Execute(const ConArgs_c& args, bool& result) override { GamePipeStartRecord(args.GetString(0)); }
};
class ConCmd_game_pipes_stop_record_c : public ConsoleCommand_c {
 public:
  ConCmd_game_pipes_stop_record_c() : ConsoleCommand_c("game_pipes_stop_record", "s") {
    m_pHelp = "ends recording of demo file";
  }
  // The file name is not used, and a running playback is ended too.
  void Execute(const ConArgs_c& args, bool& result) override { GamePipeStop(); }
};

STATIC_INIT(STATIC_INIT_GAME_PIPES) ModuleGamePipes_c g_ModuleGamePipes;
STATIC_INIT(STATIC_INIT_GAME_PIPES) ConCmd_game_pipes_play_demo_c g_ConCmdPlayDemo;
STATIC_INIT(STATIC_INIT_GAME_PIPES) ConCmd_game_pipes_start_record_c g_ConCmdStartRecord;
STATIC_INIT(STATIC_INIT_GAME_PIPES) ConCmd_game_pipes_stop_record_c g_ConCmdStopRecord;
}  // namespace

// ------------------------------------------------------------------------------------------

bool GamePipeStep() {
  // False means that a recording or playback ended in this very step; the next call takes the
  // normal path below.
  switch (g_Pipe.m_eStep) {
    case STEP_RECORD:
      return RecordStep();
    case STEP_PLAYBACK:
      return PlaybackStep();
    case STEP_NORMAL:
      break;
  }
  InputPollDevices();
  g_Pipe.m_dVirtualTime = TimeGetSeconds();
  return true;
}

// Saves a running recording, drops the buffer and puts the time back on the clock. With nothing
// running it has no demo to finish, so the start functions call it unconditionally.
void GamePipeStop() {
  FinishDemo();
  FreeFrames();
  g_Pipe.m_eStep = STEP_NORMAL;
  g_Pipe.m_dVirtualTime = TimeGetSeconds();
}

bool GamePipeIsPlaying() { return g_Pipe.m_eStep == STEP_PLAYBACK; }
bool GamePipeIsRecording() { return g_Pipe.m_eStep == STEP_RECORD; }

void GamePipeStartRecord(const char* fileName) {
  GamePipeStop();
  auto* writer = new Writeable_c(fileName ? fileName : "", kDemoVersion);
  if (writer->Open()) {
    g_Pipe.m_pStream = writer;
  } else {
    // The recording runs all the same; nothing is written at its end.
    writer->Close();
    delete writer;
  }
  RememberName(fileName);
  g_Pipe.m_dVirtualTime = TimeGetSeconds();
  g_Pipe.m_pFrames = static_cast<uint8_t*>(MemAlloc(kRecordBufferSize));
  g_Pipe.m_uFramesSize = kRecordBufferSize;
  g_Pipe.m_uPosition = 0;
  std::memset(g_Pipe.m_auWords, 0, sizeof(g_Pipe.m_auWords));
  g_Pipe.m_uFramesRecorded = 0;
  g_Pipe.m_uFramesPlayed = 0;
  // Makes the first frame store the full mouse state, as the remembered values are not reset here.
  g_Pipe.m_bKeyFrame = true;
  if (g_Pipe.m_pStream) {
    // Both chunks always, an absent device's from a fresh one: playback reads both.
    GamePipeMouse_c scratchMouse(nullptr);
    GamePipeKeyboard_c scratchKeyboard(nullptr);
    (g_pPipeMouse ? g_pPipeMouse : &scratchMouse)->TransferInitialState(g_Pipe.m_pStream);
    (g_pPipeKeyboard ? g_pPipeKeyboard : &scratchKeyboard)->TransferInitialState(g_Pipe.m_pStream);
  }
  g_Pipe.m_eStep = STEP_RECORD;
  // The first frame is recorded at once, not at the caller's next step.
  GamePipeStep();
}

void GamePipePlayDemo(const char* fileName) {
  // Also completes and closes a recording in progress, so the demo just recorded can be opened
  // right here.
  GamePipeStop();
  File_c* file = FileOpen(fileName ? fileName : "");
  if (!file) return;
  // The pipe holds the reader while it loads, so a stop after a fatal error's hook frees it.
  auto* reader = new Readable_c(file, kDemoVersion);
  g_Pipe.m_pStream = reader;
  if (!reader->Open()) {
    GamePipeStop();
    return;
  }
  RememberName(fileName);
  g_Pipe.m_dVirtualTime = TimeGetSeconds();

  // Stand in for absent devices: both chunks must be read in any case to reach the "GameRecord"
  // label behind them.
  GamePipeMouse_c scratchMouse(nullptr);
  GamePipeKeyboard_c scratchKeyboard(nullptr);
  (g_pPipeMouse ? g_pPipeMouse : &scratchMouse)->TransferInitialState(reader);
  (g_pPipeKeyboard ? g_pPipeKeyboard : &scratchKeyboard)->TransferInitialState(reader);
  reader->TransferLabel("GameRecord");
  uint32_t count = reader->ReadU32();
  uint32_t bytes = reader->ReadU32();
  // A recorded byte size beyond the file, or a stream that already failed, is a damaged demo.
  if (reader->HasError() || !reader->CheckCount(bytes, 1)) FatalError("Error event bytecode");
  // An empty demo still gets a 1-byte buffer, while the size stays 0 so that Take refuses any read
  // from it.
  g_Pipe.m_pFrames = static_cast<uint8_t*>(MemAlloc(bytes ? bytes : 1));
  g_Pipe.m_uFramesSize = bytes;
  if (!reader->Transfer(g_Pipe.m_pFrames, bytes)) FatalError("Error event bytecode");
  // The reader is deleted below, so the pipe lets go of it first; otherwise the next stop would
  // close it a second time.
  g_Pipe.m_pStream = nullptr;
  reader->Close();
  delete reader;

  g_Pipe.m_uFrameCount = count;
  g_Pipe.m_uFramesPlayed = 0;
  g_Pipe.m_uPosition = 0;
  g_Pipe.m_eStep = STEP_PLAYBACK;
  // Loads the first frame's words; the step then applies that frame and, if another follows, moves
  // on to the second frame's words. A demo with a count of 0 is stopped by the same step.
  CopyNextWords();
  GamePipeStep();
}

double GamePipeGetTime() { return g_ModuleGamePipes.IsStarted() ? g_Pipe.m_dVirtualTime : TimeGetSeconds(); }
const uint32_t* GamePipeGetFrameWords() { return g_Pipe.m_auWords; }
uint32_t GamePipeGetFramesRecorded() { return g_Pipe.m_uFramesRecorded; }
uint32_t GamePipeGetFramesPlayed() { return g_Pipe.m_uFramesPlayed; }

ModuleGamePipes_c::ModuleGamePipes_c() : Module_c("ModuleGamePipes_c") {}

Module_c** ModuleGamePipes_c::GetDependencies() {
  static Module_c* dependencies[] = {GetModuleTimer(), GetModuleSerialize(), GetModuleRandom(),
                                     GetModuleInput(), GetModuleConsole(),   nullptr};
  return dependencies;
}

bool ModuleGamePipes_c::Init() {
  FinishDemo();
  FreeFrames();
  // The devices are set up before the console commands are registered, because starting a demo
  // reads or writes their initial states.
  GamePipeInputInit();
  GamePipeStop();
  ConsoleCommand_c::Register(&g_ConCmdPlayDemo, true);
  ConsoleCommand_c::Register(&g_ConCmdStartRecord, true);
  ConsoleCommand_c::Register(&g_ConCmdStopRecord, true);
  return Module_c::Init();
}

void ModuleGamePipes_c::Shutdown() {
  Module_c::Shutdown();
  // Saves a recording still running at shutdown, so it has to come before the pipe devices are
  // forgotten and the frames freed.
  FinishDemo();
  GamePipeInputShutdown();
  FreeFrames();
  g_Pipe.m_eStep = STEP_NORMAL;
}

ModuleGamePipes_c* GetModuleGamePipes() { return &g_ModuleGamePipes; }
