// hxMover.h -- a mover of the map on the client (the object class "hx_mover"): a mesh that moves
// between the states the level script gave it, each a rotation and a position in the mover's base
// space, reached over the state's move time.
//
// The object's transform is the current pose times the base transform (the mover's placement in
// the map). A mover made of a ".hxa" mesh plays the animation of the same name. While it moves it
// carries the render flag of moving things, and so does its collision proxy. Main thread only.
#pragma once
#include <cstdint>

#include "core/String.h"
#include "scene/SceneMeshObject.h"

class NPC_c;
class Serializeable_c;
class SoundInfoTable_c;

// The states (poses) a mover holds at most; the game server keeps only a state below it.
constexpr int32_t kMoverMaxStates = 8;
// The characters a moving mover looks at for one in its way each frame.
constexpr int32_t kMoverMaxBlockers = 16;

struct hxMoverState_t {
  D3DXQUATERNION m_qRotation{0.0f, 0.0f, 0.0f, 1.0f};
  D3DXVECTOR4 m_vPosition{0.0f, 0.0f, 0.0f, 1.0f};
  double m_dMoveTime = 1.0;  // seconds to reach this state
  // Played when the mover arrives in this state and when it leaves it; not owned (the sound
  // tables keep them, each holding a reference on its samples for the mover).
  SoundInfoTable_c* m_pArrivalSound = nullptr;
  SoundInfoTable_c* m_pDepartureSound = nullptr;
  uint8_t m_bCollision = 0;  // the mover's collision stays in the world while it rests here
};

// The render flags a mover is made with, and the one it carries while it moves.
constexpr uint32_t kMoverRenderFlag = 0x4;
constexpr uint32_t kMoverRenderMoving = 0x10;

class hxMover_c : public SceneAnimMesh_c {
 public:
  // Takes over the instance; the class "hx_mover", render flag 0x4 added.
  explicit hxMover_c(MeshInstance_c* instance);
  // The sample references of the states' sounds go back.
  ~hxMover_c() override;

  // A mover of a new instance of the named mesh, or null when the mesh cannot be had. A name
  // ending in ".hxa" gives the mover the animation of the name with ".bsa", at 30 frames a second,
  // when there is one.
  static hxMover_c* CreateByName(const char* meshName);

  Serializer_c* GetSerializer() override;
  // The stored mover: the mesh name (reading into null makes the mover of it; a mesh that cannot
  // be had is the stream's error), the eight state records (the sounds' places written empty, the
  // sounds themselves by name after the click event), the motion, the poses and the click event,
  // then the animated mesh part. States, counts and poses out of range are the stream's error.
  static void Serialize(Serializeable_c& stream, hxMover_c*& object);

  // Appends a state; false when the mover holds kMoverMaxStates.
  bool AddState(const D3DXQUATERNION& rotation, const D3DXVECTOR4& position);
  bool AddState(const hxMoverState_t& state);
  int32_t GetStateCount() const { return m_iStateCount; }
  const hxMoverState_t* GetState(int32_t state) const;
  // The current and the target state become the state, and the transform the state's pose times
  // the base. A state the level script added none of rests in the zero pose (no turn, the base's
  // origin); false, with a warning and nothing changed, for one outside 0..kMoverMaxStates - 1.
  bool SetStateImmediate(int32_t state);
  // Starts a move to the state (or turns a running move to it from where the mover is); nothing
  // for the one it rests in or already heads for, nor (with a warning) for one outside
  // 0..kMoverMaxStates - 1. A move from rest plays the departure sound, takes the collision of a
  // state that has it out of the world and is reported to the server.
  void GoToState(int32_t state);
  bool IsMoving() const { return m_bMoving; }
  // The mover's placement in the map; the transform follows it.
  void SetBase(const D3DXMATRIX& base);
  const D3DXMATRIX& GetBase() const { return m_mBase; }
  // The transform becomes the current pose times the base.
  void ApplyTransform();
  // Steps a running move by the time: a character in the way holds the mover where it was for the
  // frame (the character is told, with the way the mover would have carried the point where they
  // meet); at the end the arrival sound plays and a state with collision
  // puts it back into the world. The first update puts the resting state's collision in.
  void Update(double timeStep) override;
  // The class's list update steps the mover once a frame, as the view's update does.
  void UpdateInList(double timeStep) override;

  // A character uses the mover: one with a click event fires the client script event of its name
  // followed by the current state's number (cut to 31 characters) in its kind, with the character
  // and the state as its arguments; false when nothing fires.
  bool Click(NPC_c* character);
  // The character of the class "actor" (at most 16 are looked at) whose collision spheres the
  // mover's collision mesh meets with the object placed by the transform; null for none.
  NPC_c* FindBlockingCharacter(const D3DXMATRIX& transform) const;

  int32_t m_iId = -1;  // the mover's id in the client's mover table
  int32_t m_iCurrentState = 0;
  int32_t m_iTargetState = 0;
  uint8_t m_bUsable = 1;            // the controls offer it to the player
  uint8_t m_bPushesCharacters = 0;  // characters it runs into are moved along
  String_T<64> m_szClickEvent;      // the client script event of a click; empty for none
  int32_t m_iClickEventScope = -1;  // the click event's kind: a building's number or -1
  bool m_bHighlight = false;        // drawn lit up in the next main pass

 private:
  void PoseAt(const D3DXQUATERNION& rotation, const D3DXVECTOR4& position);
  // A sound of the state's description at the mover, deleting itself when done.
  void PlaySound(SoundInfoTable_c* sound);
  bool ValidState(int32_t state, const char* operation) const;
  // Sets or clears the moving render flag, the collision proxy's with it.
  void SetMovingFlag(bool moving);

  hxMoverState_t m_aStates[kMoverMaxStates] = {};
  int32_t m_iStateCount = 0;
  bool m_bMoving = false;
  float m_fProgress = 0.0f;
  float m_fSpeed = 0.0f;
  float m_fProgressTarget = 0.0f;
  double m_dMoveTime = 0.0;
  D3DXQUATERNION m_qFrom{0.0f, 0.0f, 0.0f, 1.0f};
  D3DXVECTOR4 m_vFrom{0.0f, 0.0f, 0.0f, 1.0f};
  D3DXQUATERNION m_qCurrent{0.0f, 0.0f, 0.0f, 1.0f};
  D3DXVECTOR4 m_vCurrent{0.0f, 0.0f, 0.0f, 1.0f};
  D3DXMATRIX m_mState;
  D3DXMATRIX m_mBase;
  bool m_bFirstUpdate = true;
};
