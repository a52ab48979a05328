// FrameObject.h -- the base of every frame element: name, rectangle, blend states, sounds,
// tooltip, drag and double-click bookkeeping, on top of the activator.
//
// A frame owns its objects (they are deleted with it); an object holds a sample reference on each
// of its four sound records while they are set and owns its playing activation sound. Positions
// are screen fractions relative to the frame origin, absolute only while the engine examines or
// draws the object. Main thread only.
#pragma once
#include <cstdint>

#include "core/LinkedList.h"
#include "ui/FrameActivator.h"

class FMSound_c;
class SoundInfoTable_c;
class FrameParticle_c;
struct FrameObjectTooltip_t;

// Mouse codes of one input pass.
enum FrameMouseCode_e : int {
  FRAME_MOUSE_NONE = 0,
  FRAME_MOUSE_LEFT_UP = 1,
  FRAME_MOUSE_LEFT_DOWN = 2,
  FRAME_MOUSE_RIGHT_UP = 3,
  FRAME_MOUSE_RIGHT_DOWN = 4,
};

// The drawing families GetType returns.
enum FrameObjectType_e : int {
  FRAME_TYPE_NONE = 0,
  FRAME_TYPE_PICTURE = 1,
  FRAME_TYPE_MESH = 2,
  FRAME_TYPE_PARTICLE = 3,
  FRAME_TYPE_TEXT = 4,
  FRAME_TYPE_CLIPPER = 5,
  FRAME_TYPE_ZONE = 6,
};

constexpr uint32_t kFrameEditorSkip = 0x4;  // editor flag: skipped by drawing and input

class FrameObject_c : public virtual FrameActivator_c, public QLink_T<0> {
 public:
  FrameObject_c() = default;
  ~FrameObject_c() override;

  // Pixels of the client area against the rectangle in screen fractions, both ends included.
  virtual bool HitTest(int px, int py);
  // Plays the click sound on a press; true for a press (and for every code when draggable).
  virtual bool OnClick(int mouseCode);
  virtual void OnMouseEvent(int mouseCode) {}
  virtual void SetPosition(float x, float y) {
    m_fX0 = x;
    m_fY0 = y;
  }
  virtual void LoadResources() {}
  virtual void ReleaseResources() {}
  // Fades the playing sound out over 0.5 s and lets the mixer release it.
  virtual void StopSound();
  virtual int GetType() { return FRAME_TYPE_NONE; }
  // Ends the previous object's drawing and begins this one's unless both share type and kind.
  virtual void PrepareDraw(FrameObject_c* previous);
  virtual void BeginDraw() {}
  virtual void EndDraw() {}
  virtual void Resume() {}
  virtual void Pause() {}
  virtual bool OnKey(int key) { return false; }
  virtual FrameParticle_c* AsParticle() { return nullptr; }
  virtual void OnCreated() {}
  virtual void ApplyProperties() { SetAlpha(static_cast<int>(m_uOpacity)); }
  // A message every widget of every frame receives (FramesBroadcastMessage); data may be null.
  virtual void OnFrameMessage(uint32_t message, void* data) {}

  // The activator's update, the grid snap of the drawn position and the end of a faded sound.
  void Update(double dt) override;
  // The sounds of activation changes.
  void Notify(int newState) override;

  void GetPosition(float* x, float* y) const {
    *x = m_fX0;
    *y = m_fY0;
  }
  void SetPositionDirect(float x, float y) {
    m_fX0 = x;
    m_fY0 = y;
  }
  void SetSize(float w, float h) {
    m_fW = w;
    m_fH = h;
  }
  float GetHeight() const { return m_fH; }
  void SetEnabled(bool enabled) { m_bDisabled = enabled ? 0 : 1; }
  bool IsShown() const { return !HasFlag(FRAME_HIDDEN) && !(m_uEditorFlags & kFrameEditorSkip); }
  const char* GetName() const { return m_szName; }
  void SetName(const char* name);
  uint32_t GetDrawKind() const { return m_uDrawKind; }
  SoundInfoTable_c* GetActivateSound() const { return m_pActivateSound; }
  SoundInfoTable_c* GetDeactivateSound() const { return m_pDeactivateSound; }
  SoundInfoTable_c* GetActiveSound() const { return m_pActiveSound; }
  SoundInfoTable_c* GetClickSound() const { return m_pClickSound; }
  const FrameObjectTooltip_t* GetTooltip() const { return m_pTooltip; }
  uint32_t GetBlendOp() const { return m_uBlendOp; }
  FMSound_c* GetPlayingSound() const { return m_pPlayingSound; }
  // Drops the sample reference of each sound record and clears them.
  void ReleaseSounds();
  // The next object of the frame's list, or null.
  FrameObject_c* Next() const { return FromLink(m_pNext); }
  static FrameObject_c* FromLink(QLink_T<0>* link) { return static_cast<FrameObject_c*>(link); }

  uint8_t m_bTemplate = 0;
  char m_szTemplateFile[64] = "";
  char m_szName[32] = "";
  uint8_t m_bDisabled = 0;
  float m_fDragStartX = 0.0f, m_fDragStartY = 0.0f;
  float m_fX0 = 0.0f, m_fY0 = 0.0f;
  float m_fW = 0.0f, m_fH = 0.0f;
  uint32_t m_uDrawKind = 0;
  uint32_t m_uBlendOp = 1, m_uSrcBlend = 5, m_uDestBlend = 6;
  FMSound_c* m_pPlayingSound = nullptr;
  SoundInfoTable_c* m_pActivateSound = nullptr;
  SoundInfoTable_c* m_pDeactivateSound = nullptr;
  SoundInfoTable_c* m_pActiveSound = nullptr;
  SoundInfoTable_c* m_pClickSound = nullptr;
  const FrameObjectTooltip_t* m_pTooltip = nullptr;
  double m_dLeftClickTimer = 0.0, m_dRightClickTimer = 0.0;
  uint32_t m_uEditorFlags = 0;
  // Bit i set while sound record i (activate, deactivate, active, click) holds a sample reference.
  uint8_t m_uSampleRefs = 0;

 private:
  bool PlaysSounds() const { return !m_bDisabled && !HasFlag(FRAME_SILENT); }
  void ReleasePlayingSound();
};

// The pixel grid snap of drawn positions: (trunc(v * cells) +/- 0.5) / cells, the half taken with
// the sign of v and negative for 0. The font code snaps to the screen's pixels the same way.
float FrameSnapToGrid(float value, float cells);
