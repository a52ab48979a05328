// Frame.h -- a frame: a named list of frame objects with an origin, state flags and the virtual
// handlers the game's windows override.
//
// Frames stand on one global list (FrameEngine.h); the head is the top: it takes input first and
// is drawn last. A frame owns its objects. A frame or object that a handler deletes during a pass
// is never touched again by the pass, and deleting a frame that drags an object ends the drag.
// Main thread only.
#pragma once
#include <cstdint>

#include "ui/FrameObject.h"

enum FrameFlag_e : uint32_t {
  FRAME_VISIBLE = 1,
  FRAME_TAKES_INPUT = 2,
  FRAME_ACTIVE = 4,
};

struct FrameTooltip_t;
class Frame_c;

struct FrameListNode_t {
  Frame_c* m_pFrame = nullptr;
  FrameListNode_t* m_pNext = nullptr;
  FrameListNode_t* m_pPrev = nullptr;
};

class Frame_c {
 public:
  // Builds the frame from a description script (FrameDescription.cpp); with link it is put at the
  // head of the frame list. A script that cannot be run is fatal.
  Frame_c(const char* path, bool link);
  // An empty frame, on the list at its head with link.
  static Frame_c* CreateEmpty(bool link);
  Frame_c(const Frame_c&) = delete;
  Frame_c& operator=(const Frame_c&) = delete;

  virtual ~Frame_c();
  virtual void Render(double dt);
  virtual void LoadResources();
  virtual void ReleaseResources();
  virtual bool OnCommand(const char* objectName) { return false; }
  virtual void OnInputBegin(int mouseCode) {}
  virtual void OnMouseDown(bool consumed) {}
  virtual void OnWheel(float delta) {}
  virtual bool OnRightCommand(const char* objectName) { return false; }
  virtual bool OnDoubleClick(const char* objectName) { return false; }
  virtual bool OnRightDoubleClick(const char* objectName) { return false; }
  virtual void Update(double dt) {}
  virtual void OnRenderEnd() {}
  virtual void OnInputEnd() {}
  virtual void OnShow() {}
  virtual void OnHide() {}
  virtual void ResumeObjects();
  virtual void PauseObjects();
  // Escape sends "btn_cancel" and Enter "btn_ok" (a key going down without modifiers); false.
  virtual bool OnKey(uint8_t key, bool down, uint32_t modifiers);
  virtual bool OnDragStart(const char* objectName) { return false; }
  virtual bool OnDrop(const char* dragged, const char* target) { return false; }
  virtual bool OnDropFallback(const char* dragged, const char* target) { return false; }
  virtual void OnDragCancel(const char* objectName) {}
  virtual bool GetTooltip(FrameTooltip_t* record) { return false; }
  // Offers the key to each object's OnKey in list order until one takes it.
  virtual bool KeyToObjects(int key);
  virtual void OnMouseOver(const char* objectName) {}
  virtual void OnMouseLeave() {}

  void Show(bool show, bool toFront);
  void BringToFront();
  void SetActive(bool on);
  void SetInputEnabled(bool on);
  void SetPassUnhandledKeys(bool on) { m_bPassUnhandledKeys = on ? 1 : 0; }
  // The first object of that name (case-sensitive); with fatal a missing one ends the program.
  FrameObject_c* FindObject(const char* name, bool fatal);
  void AddObject(FrameObject_c* object, bool atTail);
  void RemoveObject(FrameObject_c* object);
  void DeleteObject(FrameObject_c* object);
  void GetDragOffset(float* x, float* y) const {
    *x = m_fDragOffsetX;
    *y = m_fDragOffsetY;
  }
  // One frame's share of the input pass.
  void ProcessInput(double dt);

  const char* GetName() const { return m_szName; }
  void SetName(const char* name);
  FrameObject_c* GetFirstObject() const { return FrameObject_c::FromLink(m_pObjects); }
  uint32_t GetFlags() const { return m_uFlags; }
  bool IsVisible() const { return (m_uFlags & FRAME_VISIBLE) != 0; }
  bool IsLinked() const { return m_bLinked != 0; }
  FrameObject_c* GetDraggedObject() const { return m_pDraggedObject; }
  // Linked at the head of the frame list (no change when already listed).
  void Link();
  void Unlink();
  FrameListNode_t* GetNode() { return &m_Node; }

  char m_szName[32] = "";
  QLink_T<0>* m_pObjects = nullptr;
  float m_fOriginX = 0.0f, m_fOriginY = 0.0f;
  uint32_t m_uFlags = 0;
  uint8_t m_bTopMost = 0;
  uint8_t m_bPassUnhandledKeys = 0;
  uint8_t m_bSkipNextInput = 0;
  uint8_t m_bHoverSeen = 0;
  FrameObject_c* m_pDraggedObject = nullptr;
  float m_fDragOffsetX = 0.0f, m_fDragOffsetY = 0.0f;

 protected:
  // The empty frame of CreateEmpty and of derived windows that build their own objects.
  Frame_c() = default;

 private:
  // Ends this frame's drag: the pointer lets go, the object returns to where the drag began.
  void CancelDrag();
  // The object handling of one input pass (steps of ProcessInput).
  // False when a handler deleted the frame.
  bool ProcessObjects(double dt, int code, int pixelX, int pixelY, float mouseX, float mouseY, bool* consumed,
                      bool* opaqueHit, const FrameObjectTooltip_t** candidate);

  FrameListNode_t m_Node;
  uint8_t m_bLinked = 0;
};
