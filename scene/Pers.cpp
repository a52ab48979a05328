// Pers.cpp -- loading, sharing and prefetching character setups.
#include "scene/Pers.h"

#include <cstdio>
#include <cstring>

#include "HXRender/rmode_objects.h"
#include "core/ConsoleCommand.h"
#include "core/HashTable.h"
#include "core/PointerArray.h"
#include "core/Report.h"
#include "scene/Mesh.h"
#include "scene/ModulePers.h"
#include "sound/FMSample.h"
#include "sound/SoundTables.h"

namespace {

StringHash_T<4096, Pers_c, NameSlots_e::NAME_HASH> g_PersHash;
// Set only while PersLock runs a ".per" file. PersLock saves and restores it, so a load started
// from inside another returns to the outer setup.
Pers_c* g_pCurrent = nullptr;

struct PersPrefetch_t {
  Pers_c* m_pPers;
  Mesh_c* m_pMesh;
};
GrowArray_T<PersPrefetch_t, 1024> g_Prefetched;

// A game speed of 4 over an anim speed of 2 gives 2. An anim speed of 0 or less has no usable
// quotient and gives 1.
float Factor(float game, float anim) { return anim > 0.0f ? game / anim : 1.0f; }

// Every sound of every single of every state.
template <typename Visit>
void ForEachStateSound(Pers_c* pers, Visit visit) {
  // A sound used by two singles is visited twice. PersPrefetch and PersUnprefetchAll both walk
  // this way, so their acquires and releases match as long as the setup's sound records stay the
  // same in between.
  TesselAnimStorage_c* storage = pers->GetAnimStorage();
  for (int i = 0; i < storage->GetCount(); ++i) {
    TesselAnimArray_c& singles = storage->GetByIndex(i)->m_Singles;
    for (int s = 0; s < singles.m_iCount; ++s)
      for (int k = 0; k < singles.m_aSingles[s].m_iSoundCount; ++k)
        if (singles.m_aSingles[s].m_aSounds[k].m_pSound) visit(singles.m_aSingles[s].m_aSounds[k].m_pSound);
  }
}

}  // namespace

int PersPhysic_t::GetSizeClass() const {
  static const float kLimits[] = {0.5f, 1.0f, 2.0f};
  // The limits rise and are inclusive: a width of 1.0 fails 0.5 and stops at index 1, while 2.5 is
  // above all three and gets 3.
  for (int i = 0; i < 3; ++i)
    if (kLimits[i] >= m_fBodyWidth) return i;
  return 3;
}

float PersPhysic_t::WalkFactor() const { return Factor(m_fWalkGameSpeed, m_fWalkAnimSpeed); }
float PersPhysic_t::RunFactor() const { return Factor(m_fRunGameSpeed, m_fRunAnimSpeed); }
float PersPhysic_t::RotationFactor() const { return Factor(m_fRotationGameSpeed, m_fRotationAnimSpeed); }

Pers_c::~Pers_c() {
  if (m_bInHash) {
    StringHashEntry_T<Pers_c>* entry = g_PersHash.Find(m_szName);
    // The entry has to hold this very setup, so that a namesake's entry is left alone.
    if (entry && entry->m_pValue == this) g_PersHash.Remove(entry);
  }
}

bool Pers_c::AddSound(const PersSound_t& sound) {
  if (m_iSoundCount >= kPersMaxSounds) {
    Warning("[%s] no more than %i setup sounds, '%s' ignored.", m_szName.GetBuffer(), kPersMaxSounds,
            sound.m_pSound ? sound.m_pSound->GetName() : "");
    return false;
  }
  m_aSounds[m_iSoundCount++] = sound;
  return true;
}

Pers_c* PersGetCurrent() { return g_pCurrent; }

Pers_c* PersFind(const char* name) { return name && name[0] ? g_PersHash.Get(name) : nullptr; }

Pers_c* PersLock(const char* name) {
  if (!name || !name[0]) return nullptr;
  if (Pers_c* found = g_PersHash.Get(name)) {
    found->AddRef();
    return found;
  }
  auto* pers = new Pers_c;
  pers->m_szName = name;
  char file[80];
  std::snprintf(file, sizeof(file), "%s.per", pers->m_szName.GetBuffer());
  Pers_c* previous = g_pCurrent;
  g_pCurrent = pers;
  const bool loaded = ConsoleCommandCall("exec", file);
  g_pCurrent = previous;
  if (!loaded) {
    pers->Release();
    return nullptr;
  }
  // Shares can be worked out only once the file has declared all its singles.
  pers->GetAnimStorage()->Normalize();
  const int result = g_PersHash.Insert(pers, pers->m_szName);
  if (result != HASH_INSERTED) {
    if (result == HASH_KEY_PRESENT)
      Warning("PersLock ('%s'): already found in hash when add.\n", name);
    else if (result == HASH_TABLE_FULL)
      Warning("PersLock ('%s'): add to hash overflow.\n", name);
    else
      Warning("PersLock ('%s'): unknown hash result = %i.", name, result);
    pers->Release();
    return nullptr;
  }
  // The destructor looks in the hash only with this flag set, so the failure paths above can
  // release the setup without touching an entry of the same name.
  pers->m_bInHash = true;
  return pers;
}

bool PersPrefetch(const char* name) {
  // A setup already in the hash gets no prefetch entry, so PersUnprefetchAll has nothing to give
  // back for it.
  if (PersFind(name)) return true;
  Pers_c* pers = PersLock(name);
  if (!pers) return false;
  Mesh_c* mesh = MeshLock(pers->GetBodyMesh(), 0);
  if (!mesh) {
    pers->Release();
    return false;
  }
  ForEachStateSound(pers, [](SoundInfoTable_c* sound) { SoundInfoAcquireSamples(sound); });
  g_Prefetched.Push({pers, mesh});
  return true;
}

void PersUnprefetchAll() {
  for (int i = 0; i < g_Prefetched.Count(); ++i) {
    PersPrefetch_t& entry = g_Prefetched[i];
    // The samples go first: the walk reads the setup, which the Release after it may free.
    ForEachStateSound(entry.m_pPers, [](SoundInfoTable_c* sound) { SoundInfoReleaseSamples(sound); });
    entry.m_pPers->Release();
    RenderObjectRelease(entry.m_pMesh);
  }
  g_Prefetched.Free();
}

int PersPrefetchCount() { return g_Prefetched.Count(); }

void PersReleaseAll() {
  // Goes first, since the prefetch entries point at setups that the loop below may free.
  PersUnprefetchAll();
  for (auto* entry = g_PersHash.First(); entry; entry = g_PersHash.Next(entry)) {
    Pers_c* pers = entry->m_pValue;
    pers->m_bInHash = false;
    g_PersHash.Remove(entry);
    pers->Release();
  }
  g_PersHash.Clear();
}
