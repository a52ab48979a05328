// CameraRegistry.h -- every camera of the game by name, the eight blend slots that fade between
// them, and the frame's camera record computed from the two heaviest slots.
//
// The registry owns its cameras from CameraAdd until CameraClearAll (the camera module's start
// and stop, and the game's leaving of a running game); CameraLock counts holders but keeps
// nothing alive. Switching to a camera cuts or blends to it; only the current camera (the last
// switched to) runs its controller. The frozen record is the one frame camera record a scene
// camera or a cut scene may take over: CameraFreeze hands it out (null while someone holds it),
// CameraComputeView returns it unchanged while it is held, and only its holder gives it back. It
// is also the camera lock token of the cut scenes. Process-wide state, main thread only.
#pragma once
#include <cstdint>

#include "scene/CameraView.h"

class Camera_c;

constexpr int kCameraSlots = 8;

struct CameraSlot_t {
  Camera_c* m_pCamera;  // null: free
  float m_fWeight;
  float m_fRate;  // per second
};

// Registers a camera made with new; false, the camera deleted, when its name is taken or the
// table is full.
bool CameraAdd(Camera_c* camera);
// The camera of the name with one more lock, or null.
Camera_c* CameraLock(const char* name);
// One lock less (null is ignored); gives the camera back.
Camera_c* CameraUnlock(Camera_c* camera);
// The camera of the name, or null; no lock.
Camera_c* CameraFind(const char* name);
// Makes the camera current and cuts to it (time 0) or blends to it over the time; false for a
// null or unknown name.
bool CameraSwitchTo(const char* name, double time);
Camera_c* CameraGetCurrent();
// The camera of the heaviest slot (the first on ties), or null.
Camera_c* CameraGetDominant();
// Its name into 32 bytes; an empty text without one.
void CameraGetDominantName(char* out);
const CameraSlot_t* CameraGetSlots();
// The point the dominant camera's controller follows (w = 1); false without one.
bool CameraGetFocus(D3DXVECTOR4* out);

// Once per frame: the slots' weights move by their rates, then every camera updates. dt is
// clamped to [0, 1/30]; -1 makes the step time itself by the engine clock (1 s on its first call).
void CamerasUpdate(double dt);
// The frame's record from the slots heavier than 0.001, or null when there is none; the frozen
// record while frozen.
CameraView_t* CameraComputeView();

// The frozen record, or null when it is held already.
CameraView_t* CameraFreeze();
// Ends the freeze when given the frozen record; false otherwise.
bool CameraUnfreeze(CameraView_t* record);

// Deletes every camera, empties the slots and the table, resets the frame record and forgets the
// current camera.
void CameraClearAll();
// The frozen record reset and unheld (the camera module's start).
void CameraFreezeReset();
