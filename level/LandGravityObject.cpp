// LandGravityObject.cpp -- gravity objects of a level: their arguments, resting places and handlers.
#include "level/LandGravityObject.h"

#include <cmath>
#include <cstring>

#include "HXWorld/LandGrid.h"
#include "HXWorld/TesselWorld.h"
#include "core/ConsoleCommand.h"
#include "core/CurrentWorld.h"
#include "core/EventManager.h"
#include "core/PerlinNoise.h"
#include "core/Report.h"
#include "core/ScriptSystem.h"
#include "core/SinCosTable.h"
#include "level/GameEventHandlers.h"
#include "level/LandEffectArgs.h"
#include "level/LandMesh.h"
#include "level/LandRegion.h"
#include "net/GameClient.h"
#include "scene/ColWorld.h"
#include "scene/SceneGravityObject.h"

namespace {
// Turns the recorded arguments of a script command into physics props standing on the generated
// land. Setup stores numbers; Exec adds the current region's centre, creates the object, puts it
// into the world and then searches for a free place with sphere sweeps and overlap tests against
// the current collision world. While the search runs, a Hold_c keeps the object's motion and
// collision disabled, and that hold has to end before the object gets its handler or is deleted.
// The set repeats this for its copies and retries by random steps, with m_pSpawned carrying the
// effect's reference throughout.
constexpr int kOverlapTests = 10;
constexpr float kSweepStart = 100.0f;
constexpr float kSweepLength = 200.0f;
constexpr float kProbeLength = 1000.0f;
constexpr float kContactLift = 0.01f;
constexpr int kColumnSweeps = 9;
constexpr int kColumnOverlaps = 9;
constexpr float kColumnMargin = 1.01f;

ColWorld_c* CurrentColWorld() { return static_cast<ColWorld_c*>(g_pCurrentColWorld); }

ColFilter_t DefaultFilter() {
  ColFilter_t filter;
  QueryFilterInit(&filter);
  return filter;
}

// Returns a copy, so a sphere read before a move still holds the old centre. An object without a
// collision sphere counts as a point at the origin.
BoundingSphere_t SphereOf(const SceneGravityObject_c* object) {
  const BoundingSphere_t* sphere = object->GetCollisionSphere();
  return sphere ? *sphere : BoundingSphere_t(D3DXVECTOR4(0.0f, 0.0f, 0.0f, 1.0f), 0.0f);
}

bool Overlaps(const D3DXVECTOR4& centre, float radius) {
  const ColFilter_t filter = DefaultFilter();
  const BoundingSphere_t sphere(centre, radius);
  return ColWorld_c::OverlapSphere(CurrentColWorld(), nullptr, &filter, &sphere);
}

bool SweepDown(const D3DXVECTOR4& centre, float radius, float length, ColHit_t* hit) {
  const ColFilter_t filter = DefaultFilter();
  const BoundingSphere_t sphere(centre, radius);
  const D3DXVECTOR4 motion(0.0f, -length, 0.0f, 0.0f);
  return ColSweepSphere(CurrentColWorld(), hit, &filter, &sphere, &motion);
}

// Where the sphere's centre stands when it touches at the hit, lifted off the contact.
D3DXVECTOR4 ContactCentre(const ColHit_t& hit, float radius) {
  // A hit at (0, 5, 0) with normal (0, 1, 0) and radius 2 gives a centre at y 7.01. Without the
  // extra 0.01 the sphere would stand exactly on the surface, and an overlap test there could
  // report the ground itself.
  const float lift = radius + kContactLift;
  return D3DXVECTOR4(hit.point.x + lift * hit.normal.x, hit.point.y + lift * hit.normal.y,
                     hit.point.z + lift * hit.normal.z, 1.0f);
}

// Builds the whole transform anew, without rotation. D3DX matrices work on row vectors, so the
// translation sits in the fourth row.
D3DXMATRIX ScaleAt(float scale, float x, float y, float z) {
  D3DXMATRIX m;
  D3DXMatrixScaling(&m, scale, scale, scale);
  m._41 = x;
  m._42 = y;
  m._43 = z;
  return m;
}

// The hold of a placement: the object's motion and its collision body are held (so its own body
// does not stop its queries) and both take the body's former value at the end.
class Hold_c {
 public:
  // Holds nest: RestInColumn makes one inside SpawnOne's, finds the motion flag already 1 and puts
  // 1 back, so the outer hold stays in force. The object's own collision flag serves as the former
  // value when its proxy is no ColObject_c.
  explicit Hold_c(SceneGravityObject_c* object) : m_pObject(object) {
    auto* body = dynamic_cast<ColObject_c*>(object->m_pCollisionProxy);
    m_uFormer = body ? body->m_bDisabled : object->m_bCollisionDisabled;
    m_uFormerMotion = object->m_bDisabledMotion;
    object->m_bDisabledMotion = 1;
    SetCollisionDisabled(object, 1);
  }
  // Writes to the object, which must still be alive here; Exec and SpawnOne therefore close the
  // scope before they may call ForgetSpawned.
  ~Hold_c() {
    m_pObject->m_bDisabledMotion = m_uFormerMotion;
    SetCollisionDisabled(m_pObject, m_uFormer);
  }
  Hold_c(const Hold_c&) = delete;
  Hold_c& operator=(const Hold_c&) = delete;

 private:
  SceneGravityObject_c* m_pObject;
  uint8_t m_uFormer = 0;
  uint8_t m_uFormerMotion = 0;
};
}  // namespace

float LandSlopeSine(float degrees) {
  // A half turn is 32768 units and a table entry spans 16 of them, so 90 degrees gives 16384 / 16
  // = 1024. The cast and the division both cut toward zero.
  const auto index = static_cast<int32_t>(degrees * 32768.0f / 180.0f) / 16;
  // The remainder of a negative index is negative in C++, so the table size is added and the
  // remainder taken again: index -1 reads the last entry.
  return g_fSinTable[((index % kSinTableSize) + kSinTableSize) % kSinTableSize];
}

LandGravityObjectBase_c::LandGravityObjectBase_c()
    : m_fCoefficient1(SceneGravityObject_c::GetDefaultBounce()),
      m_fCoefficient2(SceneGravityObject_c::GetDefaultSpin()) {}

LandGravityObjectBase_c::~LandGravityObjectBase_c() {
  // Drops only the effect's own reference; a placed object lives on in the world through the one
  // AddToWorld took for it.
  if (m_pSpawned) m_pSpawned->Release();
}

int32_t LandGravityObjectBase_c::ReadArgs(const ConArgs_c& args) {
  m_szName = args.Count() > 0 ? args.GetString(0) : "";
  // Arguments 1 and 2 are offsets from the region's centre. Exec fills in y, once the land under
  // the point can be read.
  m_vPosition = D3DXVECTOR4(args.GetFloat(1), 0.0f, args.GetFloat(2), 1.0f);
  m_fHeightOffset = args.GetFloat(3);
  m_fScale = args.GetFloat(4);
  m_fCoefficient1 = args.GetFloat(5);
  m_fCoefficient2 = args.GetFloat(6);
  m_bSweep = args.GetBool(7) ? 1 : 0;
  m_bCreationFlag = args.GetBool(8) ? 1 : 0;
  m_szEvent = args.Count() > 9 ? args.GetString(9) : "";
  m_vMotion = D3DXVECTOR4(args.GetFloat(10), args.GetFloat(11), args.GetFloat(12), 1.0f);
  return 13;
}

// The caller gets the creation reference, which AddToWorld then takes over as m_pSpawned.
SceneGravityObject_c* LandGravityObjectBase_c::Create() const {
  if (m_szName.Get()[0] == '\0') return nullptr;
  SceneGravityObject_c* object = SceneGravityObjectCreate(m_szName.Get(), m_bCreationFlag != 0);
  if (!object) return nullptr;
  object->m_fBounce = m_fCoefficient1;
  object->m_fSpin = m_fCoefficient2;
  return object;
}

void LandGravityObjectBase_c::AddHandler(SceneGravityObject_c* object) const {
  if (!g_pGameClient || !g_pGameClient->m_pScripts) return;
  EventManager_c* events = g_pGameClient->m_pScripts->GetEventManager();
  if (!events) return;
  const String_T<32> name(m_szEvent.Get());
  events->AddHandler(new GameEventHandlers::GravityHandler_c(name.Get(), kScriptEventKind, object));
}

void LandGravityObjectBase_c::AddToWorld(SceneGravityObject_c* object) {
  // For a set this lets go of the previous copy, which stays in the world on the world's
  // reference.
  if (m_pSpawned) m_pSpawned->Release();
  m_pSpawned = object;
  if (g_pTesselWorld) object->UpdateTileRange(g_pTesselWorld);
  object->m_uBuilderTag = g_uLandBuilderGroupTag;
  object->m_uFlags &= ~kLandMeshObjectMark;
  // The world takes a reference of its own: the effect keeps the one it made the object with.
  object->AddRef();
  WorldAddObject(object);
}

// Serves objects that found no place. The caller's own pointer to the object must not be used
// afterwards.
void LandGravityObjectBase_c::ForgetSpawned() {
  if (!m_pSpawned) return;
  WorldDeleteObject(m_pSpawned);
  m_pSpawned->Release();
  m_pSpawned = nullptr;
}

bool LandGravityObject_c::MeshSpawn() {
  // Create refuses an empty name as well; testing it here keeps an unnamed command from raising
  // the warning meant for a mesh that could not be made.
  if (m_szName.Get()[0] == '\0') return false;
  SceneGravityObject_c* object = Create();
  if (!object) {
    Warning("Landscape error: can't spawn mesh: '%s' [LandGravityObject_c::MeshSpawn]", m_szName.Get());
    return false;
  }
  object->SetVelocity(D3DXVECTOR4(m_vMotion.x, m_vMotion.y, m_vMotion.z, 1.0f));
  object->SetTransform(ScaleAt(m_fScale, 0.0f, 0.0f, 0.0f));
  AddToWorld(object);
  return true;
}

bool LandGravityObject_c::FindRestPos(D3DXVECTOR4* position) {
  const float radius = SphereOf(m_pSpawned).radius;
  if (!m_bSweep) {
    D3DXVECTOR4 centre = m_vPosition;
    // Tests y, y + 1 and so on up to y + 9, whatever the radius; a point blocked at all of these
    // heights yields no place.
    for (int test = 0; test < kOverlapTests; ++test, centre.y += 1.0f) {
      if (!Overlaps(centre, radius)) {
        *position = centre;
        return true;
      }
    }
    return false;
  }
  ColHit_t hit;
  // y is the land height here, so the sweep reaches from 100 above the land to 100 below it: with
  // land at 30 it runs from 130 down to -70.
  const D3DXVECTOR4 start(m_vPosition.x, m_vPosition.y + kSweepStart, m_vPosition.z, 1.0f);
  if (!SweepDown(start, radius, kSweepLength, &hit)) return false;
  *position = ContactCentre(hit, radius);
  return true;
}

void LandGravityObject_c::Exec() {
  if (!MeshSpawn()) return;
  SceneGravityObject_c* object = m_pSpawned;
  bool found = false;
  D3DXVECTOR4 position;
  {
    Hold_c hold(object);
    m_vPosition.x += static_cast<float>(g_LandRegion.m_iCentreX);
    m_vPosition.z += static_cast<float>(g_LandRegion.m_iCentreZ);
    // The height offset counts only without a sweep, since a sweep finds the resting height
    // itself.
    m_vPosition.y = LandGetHeight(m_vPosition.x, m_vPosition.z) + (m_bSweep ? 0.0f : m_fHeightOffset);
    found = FindRestPos(&position);
    if (found) {
      object->SetTransform(ScaleAt(m_fScale, position.x, position.y, position.z));
      WorldUpdateObject(object);
    }
  }
  if (found)
    AddHandler(object);
  else
    ForgetSpawned();
}

void LandGravityObjectSet_c::Setup(const ConArgs_c& args) {
  ReadArgs(args);
  // The set's own arguments start at the count ReadArgs returns, so a new shared argument moves
  // all the indices below.
  m_iCount = args.GetInt(13);
  m_afFrequency[0] = args.GetFloat(14);
  m_afFrequency[1] = args.GetFloat(15);
  m_fScaleSpread = args.GetFloat(16);
  m_fLowerPercent = args.GetFloat(17);
  m_afSlopeAngles[0] = args.GetFloat(18);
  m_afSlopeAngles[1] = args.GetFloat(19);
  m_iMode = args.GetInt(20);
  m_fUpperPercent = args.GetFloat(21);
}

void LandGravityObjectSet_c::Exec() {
  m_vPosition.x += static_cast<float>(g_LandRegion.m_iCentreX);
  m_vPosition.z += static_cast<float>(g_LandRegion.m_iCentreZ);
  m_vPosition.y = LandGetHeight(m_vPosition.x, m_vPosition.z) + (m_bSweep ? 0.0f : m_fHeightOffset);
  // Read here and not in Setup, because regions run from the same effect list and g_LandRegion
  // holds the one current at this point.
  m_afHalf[0] = static_cast<float>(g_LandRegion.m_iHalfX);
  m_afHalf[1] = static_cast<float>(g_LandRegion.m_iHalfZ);
  // A count of 0 or less makes nothing, and a copy that fails does not stop the ones after it.
  for (int32_t copy = 0; copy < m_iCount; ++copy)
    if (SceneGravityObject_c* object = SpawnOne()) AddHandler(object);
}

void LandGravityObjectSet_c::PlaceSphereAt(SceneGravityObject_c* object, const D3DXVECTOR4& centre) const {
  // The sphere's centre need not be the mesh's origin: the origin goes where it puts the centre on
  // the point.
  const BoundingSphere_t sphere = SphereOf(object);
  const D3DXMATRIX& at = object->GetTransform();
  // The sphere's centre less the translation is its offset from the mesh's origin. With the origin
  // at x 10, the sphere at 10.5 and the wanted centre at 20, the origin moves to 19.5. This holds
  // because the copy keeps its scale.
  object->SetTransform(ScaleAt(m_fCopyScale, centre.x - (sphere.centre.x - at._41),
                               centre.y - (sphere.centre.y - at._42), centre.z - (sphere.centre.z - at._43)));
  WorldUpdateObject(object);
}

// Steps add up over the tries. The height stays, so the next column search starts from the height
// the last one reached.
void LandGravityObjectSet_c::RandomStep(SceneGravityObject_c* object) {
  const float dx = LandRandomFloat(-m_afHalf[0], m_afHalf[0]);
  const float dz = LandRandomFloat(-m_afHalf[1], m_afHalf[1]);
  object->Translate(D3DXVECTOR4(dx, 0.0f, dz, 0.0f));
  WorldUpdateObject(object);
}

bool LandGravityObjectSet_c::RestInColumn(SceneGravityObject_c* object) {
  Hold_c hold(object);
  const BoundingSphere_t sphere = SphereOf(object);
  const float r = sphere.radius * kColumnMargin;
  D3DXVECTOR4 centre = sphere.centre;
  ColHit_t hit;
  bool hitSomething = false;
  for (int sweep = 0; sweep < kColumnSweeps && !hitSomething; ++sweep) {
    // With radius 1 a miss raises the start by 2.02, so the ninth sweep starts 16.16 above the
    // first.
    hitSomething = SweepDown(centre, r, kProbeLength, &hit);
    if (!hitSomething) centre.y += 2.0f * r;
  }
  if (!hitSomething) return false;
  // The overlaps test the sphere itself: the margin of the sweep keeps a resting sphere off what
  // it touches.
  centre = ContactCentre(hit, r);
  for (int test = 0; test < kColumnOverlaps; ++test, centre.y += 2.0f * r) {
    if (!Overlaps(centre, sphere.radius)) {
      PlaceSphereAt(object, centre);
      return true;
    }
  }
  return false;
}

// Relies on the hold in SpawnOne, as the object's own body could otherwise be the hit. An owner
// without a class counts as nothing below.
String256_c LandGravityObjectSet_c::GetClassBelow(SceneGravityObject_c* object) {
  const BoundingSphere_t sphere = SphereOf(object);
  ColHit_t hit;
  if (!SweepDown(sphere.centre, sphere.radius, kProbeLength, &hit) || !hit.owner || !hit.owner->GetClass())
    return String256_c("");
  return String256_c(hit.owner->GetClass()->GetName());
}

bool LandGravityObjectSet_c::PlaceByNoise(SceneGravityObject_c* object) {
  // An upper limit under the lower one means no upper limit: 60 and 0 become 60 to 100. The change
  // stays in the effect for later copies.
  if (m_fUpperPercent < m_fLowerPercent) m_fUpperPercent = 100.0f;
  for (int attempt = 0; attempt < kPlaceTries; ++attempt) {
    if (RestInColumn(object)) {
      const D3DXMATRIX& at = object->GetTransform();
      // Noise 0.1 gives 60 percent. The band includes its lower limit but not its upper one, so
      // equal limits place nothing.
      const float v = (PerlinNoise2(at._41 * m_afFrequency[0], at._43 * m_afFrequency[1]) + 0.5f) * 100.0f;
      if (m_fLowerPercent <= v && v < m_fUpperPercent &&
          std::strcmp(GetClassBelow(object).Get(), "landobject") == 0)
        return true;
    }
    // A failed try costs two random draws, the last try included, so changing the number of tries
    // shifts the draws that follow.
    RandomStep(object);
  }
  return false;
}

bool LandGravityObjectSet_c::PlaceBySlope(SceneGravityObject_c* object) {
  const float lo = LandSlopeSine(m_afSlopeAngles[0]), hi = LandSlopeSine(m_afSlopeAngles[1]);
  // One limit for the tries and for their success, the noise placement's.
  for (int attempt = 0; attempt < kPlaceTries; ++attempt) {
    if (RestInColumn(object)) {
      const BoundingSphere_t sphere = SphereOf(object);
      ColHit_t hit;
      // RestInColumn does not hand out its contact, so the ground's normal is fetched by a new
      // sweep.
      if (SweepDown(sphere.centre, sphere.radius, kProbeLength, &hit)) {
        // Level ground has normal.y 1 and gives 0, a vertical wall gives 1, and normal.y 0.8 gives
        // 0.2. Both limits are included, unlike in the noise band.
        const float w = 1.0f - hit.normal.y;
        if (lo <= w && w <= hi && std::strcmp(GetClassBelow(object).Get(), "landobject") == 0) return true;
      }
    }
    RandomStep(object);
  }
  return false;
}

void LandGravityObjectSet_c::DropOntoGround(SceneGravityObject_c* object) {
  const BoundingSphere_t sphere = SphereOf(object);
  ColHit_t hit;
  if (!SweepDown(sphere.centre, sphere.radius, kProbeLength, &hit)) return;
  // On level ground at 0 with radius 1, a copy resting at 1.02 comes down to 1.01; one that had
  // risen out of an overlap falls to the next contact.
  const D3DXVECTOR4 centre = ContactCentre(hit, sphere.radius);
  object->Translate(
      D3DXVECTOR4(centre.x - sphere.centre.x, centre.y - sphere.centre.y, centre.z - sphere.centre.z, 0.0f));
  WorldUpdateObject(object);
}

SceneGravityObject_c* LandGravityObjectSet_c::SpawnOne() {
  SceneGravityObject_c* object = Create();
  if (!object) return nullptr;
  // Scale 1 with spread 0.2 draws from 0.8 to 1.2. Scale, x and z are drawn in this order, and
  // another order would change the landscape.
  m_fCopyScale = LandRandomFloat(m_fScale - m_fScaleSpread, m_fScale + m_fScaleSpread);
  const float dx = LandRandomFloat(-m_afHalf[0], m_afHalf[0]);
  const float dz = LandRandomFloat(-m_afHalf[1], m_afHalf[1]);
  // y is the land height at the set's own point, not under this copy; the column search finds the
  // copy's height.
  m_vCopyPosition = D3DXVECTOR4(m_vPosition.x + dx, m_vPosition.y, m_vPosition.z + dz, 1.0f);
  object->SetTransform(ScaleAt(m_fCopyScale, m_vCopyPosition.x, m_vCopyPosition.y, m_vCopyPosition.z));
  AddToWorld(object);
  bool placed = false;
  {
    // Held for the whole placement, so that the probes below it never meet its own body.
    Hold_c hold(object);
    placed = m_iMode == 0 ? PlaceByNoise(object) : m_iMode == 1 ? PlaceBySlope(object) : RestInColumn(object);
    if (placed && m_bSweep) DropOntoGround(object);
  }
  if (!placed) {
    ForgetSpawned();
    return nullptr;
  }
  D3DXVECTOR4 motion(m_vMotion.x, m_vMotion.y, m_vMotion.z, 1.0f);
  D3DXVECTOR3 v(m_vMotion.x, m_vMotion.y, m_vMotion.z);
  // The noise depends only on the motion, so copies share the result: (3, 0, 4) with noise 0.1
  // becomes (3.06, 0, 4.08), in the same direction. A zero motion has no direction to normalise
  // and stays zero.
  if (v.x != 0.0f || v.y != 0.0f || v.z != 0.0f) {
    const float noise = PerlinNoise3(v);
    D3DXVECTOR3 unit;
    D3DXVec3Normalize(&unit, &v);
    motion = D3DXVECTOR4(v.x + unit.x * noise, v.y + unit.y * noise, v.z + unit.z * noise, 1.0f);
  }
  object->SetVelocity(motion);
  return object;
}

LandEffect_c* LandNewGravityObject() { return new LandGravityObject_c; }
LandEffect_c* LandNewGravityObjectSet() { return new LandGravityObjectSet_c; }
