// SceneObject.h -- the reference-counted root of every object placed in a scene world, and the
// tile range its bounds cover.
//
// An object is created with one reference, its creator's; adding it to a world hands that
// reference to the world, which links the object into the list of its class (through the object's
// QLink_T<0> base) and files it into the tiles of its range. The object changes its transform
// only through SetTransform, PlaceAt or Translate, which recompute the inverse and end in
// OnTransformChanged. Box and sphere point at bounds the derived object keeps (the sphere is
// preferred); neither is owned. Main thread only.
#pragma once
#include <cstdint>
#include <cstdio>

#include "core/LinkedList.h"
#include "core/Memory.h"
#include "platform/d3dx/D3DXMath.h"

class SceneObjectClass_c;
class SceneSpotlitObject_c;
class SceneWorld_c;
class Serializeable_c;
class Serializer_c;
struct BoundingBox_t;
struct BoundingSphere_t;
struct SceneTileEntry_t;

// Flag bits of SceneObject_c::m_uFlags. The word is the spotlit objects'; the scene update reads
// it on every object it collects.
enum SceneObjectFlag_t : uint32_t {
  SCENE_OBJECT_REMOVED = 0x1,           // deleted from its world: not deleted again, moves ignored
  SCENE_OBJECT_TRANSIENT_MARK = 0x2,    // set and cleared within one update
  SCENE_OBJECT_VISIBLE = 0x4,           // the object has been told it is in view
  SCENE_OBJECT_NOT_COLLECTED = 0x8,     // never collected, held or told
  SCENE_OBJECT_NOTIFY_NOW = 0x10,       // in view this frame, or a notification was requested
  SCENE_OBJECT_NOTIFY_PREVIOUS = 0x20,  // the same in the previous frame
  SCENE_OBJECT_BUILDER_MARK = 0x40,     // set at construction; the level builder sets or clears it
  SCENE_OBJECT_DRAW_SWITCH = 0x80,      // the terrain world's drawing switch
  SCENE_OBJECT_MOTION_A = 0x100,        // motion states of rigid bodies and world objects
  SCENE_OBJECT_MOTION_B = 0x200,
  SCENE_OBJECT_FADING = 0x400,            // an opacity fade runs
  SCENE_OBJECT_SCALING = 0x800,           // a timed scale motion runs
  SCENE_OBJECT_TAGGED = 0x1000,           // filed under a tag of its world
  SCENE_OBJECT_STOPPED = 0x2000,          // a scene effect that stops
  SCENE_OBJECT_HIDDEN = 0x4000,           // skipped by the mesh classes, the renderers and lookups
  SCENE_OBJECT_NOT_UPDATED = 0x8000,      // skipped by UpdateArray (only restored from stored data)
  SCENE_OBJECT_ALWAYS_UPDATED = 0x10000,  // updated even with a frame time of zero
};

// The inclusive range of tile indices an object's bounds overlap; 28 bytes when stored.
struct TileRange_t {
  int32_t m_iMinX, m_iMaxX;
  int32_t m_iMinY, m_iMaxY;
  int32_t m_iMinZ, m_iMaxZ;
  uint8_t m_bEmpty;
};

void TileRangeReset(TileRange_t* range);
// Two empty ranges are equal whatever their indices; an empty and a filled one never are.
bool TileRangeEquals(const TileRange_t* a, const TileRange_t* b);
// Each first index raised to 0, each last lowered to the bound; empty when an axis crosses.
void TileRangeClamp(TileRange_t* range, int32_t lastX, int32_t lastY, int32_t lastZ);
// The six indices in their stored order (x first and last, then y, then z), and back.
void TileRangeGetBounds(const TileRange_t* range, int32_t* bounds);
void TileRangeSetBounds(TileRange_t* range, const int32_t* bounds, bool empty);

class SceneObject_c : public ComObject_c, public QLink_T<0> {
 public:
  // One reference, no links, an empty tile range, identity transforms, stamps at -1.
  explicit SceneObject_c(SceneObjectClass_c* objectClass);
  ~SceneObject_c() override;

  // Draws the object's debug shape; whether it drew anything.
  virtual bool DebugDraw() { return false; }
  // Writes the display name (256 bytes; empty by default) and, for objects that have one, the
  // position of their label (the base leaves it untouched).
  virtual void GetName(char* name, D3DXVECTOR4* labelPosition);
  // Writes the object as VRML97 text; false, nothing written, by default.
  virtual bool ExportVRML(FILE* file, SceneObject_c* reference, bool restrict) { return false; }
  // Called after every change of the transform.
  virtual void OnTransformChanged() = 0;
  // The factory of the object's class; null for objects that are never stored.
  virtual Serializer_c* GetSerializer() { return nullptr; }
  // Told when the object enters (true) or leaves (false) the visible set; nothing by default.
  virtual void OnVisibilityChanged(bool visible) {}
  // This object as a spotlit one, or null.
  virtual SceneSpotlitObject_c* GetSpotlit() { return nullptr; }

  // Copies the matrix, recomputes the inverse, OnTransformChanged.
  void SetTransform(const D3DXMATRIX& transform);
  // Identity rotation with the translation (x, y, z, 1) of the vector.
  void PlaceAt(const D3DXVECTOR4& position);
  // transform = transform x translation(x, y, z).
  void Translate(const D3DXVECTOR4& offset);
  // The range from the sphere (else the box, else empty) in the world's tiles, clamped to its
  // grid; false when it equals the stored range, else stored and true.
  bool UpdateTileRange(const SceneWorld_c* world);

  // The stored SceneObject_c part, in the stream's direction. The stored reference count is
  // only carried: an object's count is that of the holders it has (see SceneObjectHoldLoaded).
  static void Serialize(Serializeable_c& stream, SceneObject_c* object);

  SceneObjectClass_c* GetClass() const { return m_pClass; }
  // Puts an object that is in no world into another class (a stored object read back by a
  // factory that makes objects of one class); false, nothing changed, for one that is filed.
  bool SetClass(SceneObjectClass_c* objectClass);
  int GetClassIndex() const;
  const D3DXMATRIX& GetTransform() const { return m_Transform; }
  const D3DXMATRIX& GetInverseTransform() const { return m_InvTransform; }

  TileRange_t m_TileRange;
  BoundingBox_t* m_pBox = nullptr;
  BoundingSphere_t* m_pSphere = nullptr;
  SceneTileEntry_t* m_pTileEntries = nullptr;  // the world's filings of this object
  uint32_t m_uVisitStamp = 0xFFFFFFFFu;        // the last world walk that visited the object
  uint32_t m_uFlags = 0;
  uint32_t m_uUpdateStamp = 0xFFFFFFFFu;  // the last tick that collected the object into view
  SceneObject_c* m_pBuilding = nullptr;   // the building the object belongs to (not counted)

 protected:
  SceneObjectClass_c* m_pClass;
  alignas(16) D3DXMATRIX m_Transform;
  alignas(16) D3DXMATRIX m_InvTransform;
};

// References made by a load. An object a stream makes carries one reference, the holder's whose
// field it was read into; every further holder that counts its references (a world's class list,
// an own light, an attachment slot) takes one of its own when it is handed an object the stream
// carried before. An owner is not held by the objects it owns: one made for an owner field keeps
// its reference for the load, the first counting holder it reaches takes that one over, and the
// end of a world's load lets go of those that no holder took (clearing the owner fields the load
// set to them).
//
// A counting holder was handed the object; 'made' tells whether the read made it for this holder.
void SceneObjectHoldLoaded(SceneObject_c* object, bool made);
// The load set the object's owner; 'made' tells whether the read made the owner there.
void SceneObjectOwnerLoaded(SceneSpotlitObject_c* object, bool made);
// A holder the read filled drops the object: the load takes its reference and holds it to its
// end, so that pointers later in the stream that name it find it (a holder takes that reference
// over); one the load holds already gives the reference back at once.
void SceneObjectDropLoaded(SceneObject_c* object);
// A world's load begins: what earlier streams left is forgotten (references stay with their
// objects).
void SceneObjectLoadBegin();
// A world's load ends: the owners no holder took are released.
void SceneObjectLoadEnd();

// The object whose class-list link this is.
inline SceneObject_c* SceneObjectFromClassLink(QLink_T<0>* link) { return static_cast<SceneObject_c*>(link); }
