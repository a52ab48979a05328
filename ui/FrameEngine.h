// FrameEngine.h -- the frame list and the engine pass that gives frames the mouse and keyboard
// from the top down and draws them from the bottom up; the screen-fraction conversions and the
// projection of mesh and particle objects.
//
// FramesUpdate runs once per engine frame, after the scene is drawn. Handlers may show, hide,
// create and delete frames and objects from inside the pass. Main thread only.
#pragma once
#include <cstdint>

#include "HXRender/FMVServices.h"
#include "platform/d3dx/D3DXMath.h"
#include "platform/win32/Win32Types.h"

class Frame_c;
class FrameObject_c;
struct FrameListNode_t;

// An object tooltip: a row of "ui_object_tooltips.csv".
struct FrameObjectTooltip_t {
  char m_szName[64];
  char* m_pText;    // owned copy, 1023 characters at most
  double m_dDelay;  // seconds before it shows
};

// A frame tooltip as a frame's GetTooltip fills it; the engine copies it whole. The owner -1 means
// none; the delay restarts from the record's time whenever the owner differs from the previous
// pass's. The game's common tooltip shows the text with the style at the point (screen fractions).
struct FrameTooltip_t {
  int32_t m_iOwner = -1;
  char m_szText[1024] = "";
  float m_fX = 0.0f, m_fY = 0.0f;
  int32_t m_iWord = 0;  // the owner's own
  int32_t m_iStyle = 0;
  double m_dTime = 0.0;  // seconds before it shows
};

using FrameRect_t = FontRect_t;

struct FramePixelRect_t {
  int32_t x0, y0, x1, y1;
};

// The head (top) of the frame list, or null.
FrameListNode_t* FramesGetListHead();
// The frame pass.
void FramesUpdate(double dt);
// Sets or clears flags 4 and 2 of every visible frame other than except.
void FramesSetActiveExcept(bool on, Frame_c* except);
// The phase's update, run by each pass before the frames draw (one at a time; null for none).
using FramesUpdateCallback_t = void (*)(double dt);
void FramesSetUpdateCallback(FramesUpdateCallback_t callback);
FramesUpdateCallback_t FramesGetUpdateCallback();
void FramesSetAfterDrawCallback(void (*callback)());
// The mouse is over a mouse-opaque object of a frame examined in this pass.
bool FramesIsMouseOver();
void FramesClearMouseCapture();
// After each pass: a frame took a press that is still held, or the wheel went to the frames.
bool FramesMouseOverUI();
// A press that began over a frame is still held (the wheel aside).
bool FramesMousePressCaptured();
// The object tooltip under the mouse once its delay has passed, else null.
const FrameObjectTooltip_t* FramesGetObjectTooltip();
// Copies the frame tooltip once its delay has passed; false otherwise.
bool FramesGetFrameTooltip(FrameTooltip_t* out);
// Forgets the object tooltip under the mouse (its row is about to go); the next pass finds it
// again, its delay restarting.
void FramesForgetObjectTooltip();
// The message a game's end sends every widget, to drop what it kept of that game.
constexpr uint32_t kFrameMessageGameLeft = 256;
// Sends the message to every object of every frame of the list, in list order.
void FramesBroadcastMessage(uint32_t message, void* data);
void FramesSetDeferLoading(bool defer);
bool FramesLoadingEnabled();
// The blink clock (seconds, 0..1).
double FramesGetBlinkClock();

// The screen in pixels that screen fractions refer to; a size of 0 (a minimised window) is not
// stored.
void FramesSetScreenSize(int32_t width, int32_t height);
int32_t FramesGetScreenWidth();
int32_t FramesGetScreenHeight();
void FramePixelToScreen(float px, float py, float* x, float* y);
FramePixelRect_t FrameScreenToPixelRect(const FrameRect_t& rect);
// The scissor rectangle of a rectangle in fractions: pixels with left <= right and top <= bottom,
// whatever the sign of its extent.
RECT FrameScissorRect(const FrameRect_t& rect);

// The screen projection of mesh and particle objects: x and y in screen fractions onto the
// viewport, y downward.
extern D3DXMATRIX g_FrameOrtho;
void FramesInitProjection();
D3DXVECTOR4 FramesProjectToScreen(const D3DXVECTOR4& point);
D3DXVECTOR4 FramesUnprojectPoint(const D3DXVECTOR4& point);
FrameRect_t FramesProjectBox(const D3DXVECTOR4& corner0, const D3DXVECTOR4& corner1);

// Called by an object's destructor: passes running over it step past it, a frame dragging it
// lets go and the pointer forgets it.
void FrameEngineObjectDeleted(FrameObject_c* object);
