// DInputSdl.cpp -- the SDL window system's input as DirectInput devices: keys by scan code, the
// mouse's relative movement, wheel and buttons, and the first game controller.
//
// SDL hands every event to a watch as the window system's pump takes it, so the devices see the
// same input as the window messages, on the main thread.
#include <SDL.h>

#include "platform/dinput/DInputKeys.h"
#include "platform/dinput/DInputSystem.h"
#include "platform/win32/Win32SdlBackend.h"

namespace {
// Set and cleared together with its source below: the handle is what PollController reads, the
// source is what the devices see.
SDL_GameController* g_pController = nullptr;
DInputSource_t* g_pControllerSource = nullptr;

// Turns keyboard and mouse events into feed calls. Controller events are not handled, so
// controller state changes only through PollController.
int Watch(void*, SDL_Event* event) {
  switch (event->type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      if (event->key.repeat) break;  // DirectInput reports a held key once
      UINT key, scan;
      bool extended;
      // Keys without a mapping are ignored. The Up arrow, scan code 0x48 and extended, is fed as
      // 0xC8.
      if (Win32KeyFromUsbUsage(event->key.keysym.scancode, &key, &scan, &extended))
        DInputFeedKey(DInputKeyFromScanCode(scan, extended), event->type == SDL_KEYDOWN);
      break;
    }
    case SDL_MOUSEMOTION:
      DInputFeedMouseMotion(event->motion.xrel, event->motion.yrel, 0);
      break;
    case SDL_MOUSEWHEEL: {
      // SDL negates the values when the system reports flipped scrolling; multiplying by -1 undoes
      // that. Two notches down then arrive as 2 * -120 = -240 either way.
      const int flip = event->wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
      DInputFeedMouseMotion(0, 0, flip * event->wheel.y * 120);
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      DInputFeedMouseButton(Win32SdlButtonIndex(event->button.button), event->type == SDL_MOUSEBUTTONDOWN);
      break;
    default:
      break;
  }
  // SDL ignores the result of an event watch, so this neither filters nor consumes the event.
  return 1;
}

// SDL's axes run from -32768 to 32767 (the triggers from 0); DirectInput's from 0 to 65535.
LONG Axis(SDL_GameControllerAxis axis) { return SDL_GameControllerGetAxis(g_pController, axis) + 32768; }

// Writes straight into the source's joystick state, which GetDeviceState copies out; no buffered
// events are made. A centred stick reads 32768, and a trigger runs from 32768 at rest to 65535.
// The directional pad arrives among the buttons, so rgdwPOV is left alone.
void PollController(DInputSource_t* source) {
  if (!g_pController) return;
  SDL_GameControllerUpdate();
  DIJOYSTATE2& state = source->m_Joystick;
  state.lX = Axis(SDL_CONTROLLER_AXIS_LEFTX);
  state.lY = Axis(SDL_CONTROLLER_AXIS_LEFTY);
  state.lZ = Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT);
  state.lRx = Axis(SDL_CONTROLLER_AXIS_RIGHTX);
  state.lRy = Axis(SDL_CONTROLLER_AXIS_RIGHTY);
  state.lRz = Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
  for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b)
    state.rgbButtons[b] =
        SDL_GameControllerGetButton(g_pController, static_cast<SDL_GameControllerButton>(b)) ? 0x80 : 0;
}

// Opens the controller and describes it as a gamepad whose object list must agree with what
// PollController fills in.
void AttachController(int index) {
  g_pController = SDL_GameControllerOpen(index);
  if (!g_pController) return;
  const char* name = SDL_GameControllerName(g_pController);
  g_pControllerSource = DInputAttachController(DI8DEVTYPE_GAMEPAD, name ? name : "Controller");
  g_pControllerSource->m_pfnPoll = PollController;
  static const struct {
    const GUID* m_pType;
    DWORD m_uOffset;
    const char* m_pszName;
  } kAxes[] = {
      {&GUID_XAxis, DIJOFS_X, "X Axis"},       {&GUID_YAxis, DIJOFS_Y, "Y Axis"},
      {&GUID_ZAxis, DIJOFS_Z, "Z Axis"},       {&GUID_RxAxis, DIJOFS_RX, "X Rotation"},
      {&GUID_RyAxis, DIJOFS_RY, "Y Rotation"}, {&GUID_RzAxis, DIJOFS_RZ, "Z Rotation"},
  };
  // Instance numbers go into the kind from bit 8: X is 0x002, Y is 0x102, Z is 0x202.
  DWORD instance = 0;
  for (const auto& axis : kAxes)
    g_pControllerSource->m_Objects.push_back(
        {*axis.m_pType, axis.m_uOffset, DIDFT_ABSAXIS | DIDFT_MAKEINSTANCE(instance++), axis.m_pszName});
  // Offset and index match the polled array: button 3 sits at 48 + 3 = 51, which is rgbButtons[3].
  for (DWORD b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b)
    g_pControllerSource->m_Objects.push_back({GUID_Button, DIJOFS_BUTTON(b),
                                              DIDFT_PSHBUTTON | DIDFT_MAKEINSTANCE(b),
                                              "Button " + std::to_string(b)});
  // Gives the state real values before any device calls Poll.
  PollController(g_pControllerSource);
}
}  // namespace

void DInputSdlStart() {
  // Added first, so keyboard and mouse still work when the controller subsystem fails to start.
  SDL_AddEventWatch(Watch, nullptr);
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return;
  // Stops at the first controller that opens; one that fails to open leaves g_pController null and
  // the search goes on.
  for (int i = 0; i < SDL_NumJoysticks() && !g_pController; ++i)
    if (SDL_IsGameController(i)) AttachController(i);
}

void DInputSdlStop() {
  SDL_DelEventWatch(Watch, nullptr);
  // The source goes before the handle is closed, because its poll function reads through that
  // handle. Clearing both pointers lets a later start attach a controller again.
  if (g_pControllerSource) DInputDetachController(g_pControllerSource);
  g_pControllerSource = nullptr;
  if (g_pController) SDL_GameControllerClose(g_pController);
  g_pController = nullptr;
  // Skipped when the subsystem is not running, as after a failed start.
  if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}
