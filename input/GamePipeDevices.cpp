// GamePipeDevices.cpp -- frames applied to the pipe mouse and keyboard.
#include "input/GamePipeDevices.h"

#include "core/Serialize.h"
#include "input/ModuleInput.h"

namespace {
GamePipeMouse_c* g_pPipeMouse = nullptr;

// A coordinate below 1 becomes 0, one at or past the last pixel (bound - 1) that pixel.
uint32_t ClampToArea(int32_t value, int bound) {
  if (value < 1) return 0;
  if (bound < 1) return 0;
  return static_cast<uint32_t>(value >= bound - 1 ? bound - 1 : value);
}
GamePipeKeyboard_c* g_pPipeKeyboard = nullptr;
}  // namespace

void GamePipeMouse_c::BeginFrame() {
  for (int i = 0; i < 3; ++i) m_fPreviousAxes[i] = m_fAxes[i];
  m_uButtonMask = GetButtonMask();
}

void GamePipeMouse_c::SetButtons(uint32_t mask) {
  for (int i = 0; i < kButtons; ++i) m_Buttons[i] = (mask >> i) & 1u ? 128 : 0;
}

void GamePipeMouse_c::EndFrame() {
  int count = 0;
  for (int i = 0; i < kButtons; ++i) {
    bool down = (m_Buttons[i] & 0x80) != 0;
    bool wasDown = (m_uButtonMask >> i) & 1u;
    if (down != wasDown)
      m_uEvents[count++] = static_cast<uint16_t>((down ? 0x8000 : 0) | (kButtonOffset + i));
  }
  m_uEvents[count] = 0;
}

void GamePipeMouse_c::QueueCursor(int32_t x, int32_t y) {
  m_iQueuedX = x;
  m_iQueuedY = y;
}

void GamePipeMouse_c::QueueButton(int button, bool down) {
  if (button < 0 || button >= kButtons) return;
  if (down)
    m_uQueuedButtons |= 1u << button;
  else
    m_uQueuedButtons &= ~(1u << button);
}

void GamePipeMouse_c::QueueWheel(float delta) { m_fQueuedWheel += delta; }

void GamePipeMouse_c::Update() {
  BeginFrame();
  // Client coordinates may be negative or past the window while the cursor is captured outside
  // it: the cursor stays on the window's pixels, the movement keeps what the pointer did.
  SetCursorPos(ClampToArea(m_iQueuedX, g_iInputAreaWidth), ClampToArea(m_iQueuedY, g_iInputAreaHeight));
  SetAxesXY(static_cast<float>(m_iQueuedX - m_iPolledX), static_cast<float>(m_iQueuedY - m_iPolledY));
  SetAxisZ(m_fQueuedWheel);
  SetButtons(m_uQueuedButtons);
  EndFrame();
  m_iPolledX = m_iQueuedX;
  m_iPolledY = m_iQueuedY;
  m_fQueuedWheel = 0.0f;
}

void GamePipeMouse_c::TransferInitialState(Serializeable_c* stream) {
  stream->TransferLabel("Initial mouse state");
  stream->Transfer(m_Buttons, sizeof(m_Buttons));
  stream->Transfer(m_uEvents, sizeof(m_uEvents));
  stream->TransferValue(m_uButtonMask);
  stream->Transfer(m_fAxes, sizeof(m_fAxes));
  stream->Transfer(m_fPreviousAxes, sizeof(m_fPreviousAxes));
  stream->TransferValue(m_uCursorX);
  stream->TransferValue(m_uCursorY);
  // A stored event buffer need not be terminated; the list must be.
  m_uEvents[kEventBytes / 2 - 1] = 0;
}

void GamePipeKeyboard_c::TransferInitialState(Serializeable_c* stream) {
  stream->TransferLabel("Initial keyboard state");
  stream->Transfer(m_KeyStates, sizeof(m_KeyStates));
  stream->Transfer(m_bFlags, sizeof(m_bFlags));
}

void GamePipeKeyboard_c::BeginFrame() {
  m_iEventCount = 0;
  m_uEvents[0] = 0;
  m_iTextCount = 0;
  m_uText[0] = 0;
}

void GamePipeKeyboard_c::PushKeyEvent(uint16_t event) {
  if (m_iEventCount >= kMaxEvents) return;
  m_uEvents[m_iEventCount++] = event;
  m_uEvents[m_iEventCount] = 0;
  m_KeyStates[event & 255] = static_cast<uint8_t>(event >> 8);
  if (event & 0x8000) {
    m_uText[m_iTextCount++] = event;
    m_uText[m_iTextCount] = 0;
  }
}

void GamePipeKeyboard_c::QueueKeyEvent(uint16_t event) {
  // A queue that is not polled (while a demo plays back) keeps what fits.
  if (m_iQueuedCount < kMaxEvents) m_uQueued[m_iQueuedCount++] = event;
}

void GamePipeKeyboard_c::Update() {
  BeginFrame();
  for (int i = 0; i < m_iQueuedCount; ++i) PushKeyEvent(m_uQueued[i]);
  m_iQueuedCount = 0;
}

void GamePipeDevicesCreate() {
  ModuleInput_c* input = GetModuleInput();
  g_pPipeMouse = input->GetWindowMouse();
  g_pPipeKeyboard = input->GetWindowKeyboard();
  input->SetCurrentMouse(g_pPipeMouse);
  input->SetCurrentKeyboard(g_pPipeKeyboard);
}

void GamePipeDevicesForget() {
  g_pPipeMouse = nullptr;
  g_pPipeKeyboard = nullptr;
}

GamePipeMouse_c* GamePipeGetMouse() { return g_pPipeMouse; }
GamePipeKeyboard_c* GamePipeGetKeyboard() { return g_pPipeKeyboard; }
