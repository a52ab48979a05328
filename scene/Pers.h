// Pers.h -- character setups: everything needed to build an animated character of one kind, read
// from the ".per" definition file named after it.
//
// A setup holds its body mesh's name, the declared animation states of its kind, up to four
// setup-wide sounds and its physical measures. Setups are loaded on first PersLock by name
// (running "exec" on "<name>.per", whose blocks apply to the setup being loaded), shared and
// reference counted in the setup hash of the module (ModulePers.h); the last release removes a
// setup from the hash and frees it. Prefetching also holds the body mesh and the samples of
// every state sound until PersUnprefetchAll. Main thread only.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/Memory.h"
#include "core/String.h"
#include "scene/TesselAnimStorage.h"

constexpr int kPersMaxSounds = 4;

struct PersPhysic_t {
  float m_fBodyWidth = 1.0f;
  float m_fCollisionRadius = 0.0f;  // written by the characters
  float m_fWalkGameSpeed = 2.0f;
  float m_fWalkAnimSpeed = 2.0f;
  float m_fRunGameSpeed = 4.0f;
  float m_fRunAnimSpeed = 4.0f;
  float m_fRotationFastSpeed = 4.0f;
  float m_fRotationGameSpeed = 0.2f;  // turns per second
  float m_fRotationAnimSpeed = 0.2f;
  float m_fFootStep = 0.4f;
  float m_fScale = 1.0f;
  uint8_t m_bWeapon = 0;
  uint8_t m_uSecondFlag = 0;

  // Never less than 2.0.
  float GetCollisionRadius() const { return m_fCollisionRadius > 2.0f ? m_fCollisionRadius : 2.0f; }
  float GetRotationGameSpeedRadians() const { return m_fRotationGameSpeed * 6.2831855f; }
  // 0, 1 or 2 for the first limit of 0.5, 1.0, 2.0 at least the body width; 3 beyond.
  int GetSizeClass() const;
  // Game speed over anim speed: the rate factors of the walk, run and turn states; 1.0 when the
  // anim speed is 0 or less.
  float WalkFactor() const;
  float RunFactor() const;
  float RotationFactor() const;
};

class Pers_c : public ComObject_c {
 public:
  Pers_c() = default;
  // Leaves the setup hash.
  ~Pers_c() override;

  const char* GetName() const { return m_szName; }
  const char* GetBodyMesh() const { return m_szBodyMesh; }
  TesselAnimStorage_c* GetAnimStorage() { return &m_Storage; }
  PersPhysic_t* GetPhysic() { return &m_Physic; }
  int GetSoundCount() const { return m_iSoundCount; }
  const PersSound_t& GetSound(int index) const { return m_aSounds[index]; }
  // Appends a setup sound; a fifth is refused with a warning naming it.
  bool AddSound(const PersSound_t& sound);

  String_T<64> m_szName;
  String_T<64> m_szBodyMesh;
  TesselAnimStorage_c m_Storage;
  PersSound_t m_aSounds[kPersMaxSounds];
  int32_t m_iSoundCount = 0;
  PersPhysic_t m_Physic;
  bool m_bInHash = false;
};

// The setup of the name with one more reference, loaded when missing; null for an empty name, a
// missing file or a setup the hash refuses.
Pers_c* PersLock(const char* name);
// Locks the setup, its body mesh and the samples of its state sounds until PersUnprefetchAll; a
// setup already loaded is ready at once. False when the setup or its mesh cannot be had.
bool PersPrefetch(const char* name);
void PersUnprefetchAll();
int PersPrefetchCount();
// The setup of the name when loaded, without a reference.
Pers_c* PersFind(const char* name);

// The setup the block commands apply to while its file runs, or null.
Pers_c* PersGetCurrent();
// The name of the state the last "pers_anim_state" block named.
const char* PersGetCurrentStateName();

// The records of a setup whose values the blocks that add records write back: "pers_sound" the
// setup sound of index m_iSound; "pers_anim_state" the state of index m_iState; "pers_anim_single"
// that state's single m_iSingle with its first sound; "pers_anim_sound" that single's sound
// m_iSound. The other blocks have one record a setup and read none of these.
struct PersExportPick_t {
  int m_iState = 0;
  int m_iSingle = 0;
  int m_iSound = 0;
};
// Writes the named setup block with the setup's current values (the inverse of applying it, so
// that running the text against a new setup rebuilds the records); the block's state between
// blocks is left as it was. False for an unknown block, a picked record the setup does not have,
// or a text that does not fit.
bool PersWriteBlockText(Pers_c* pers, const char* command, const PersExportPick_t& pick, char* buffer,
                        size_t capacity);
