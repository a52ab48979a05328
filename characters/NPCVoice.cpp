// NPCVoice.cpp -- a character's random voice sounds and the cooldown that keeps them apart.
#include "characters/NPC.h"
#include "core/CurrentWorld.h"
#include "core/NamedRandomGenerators.h"
#include "core/RandomLcg.h"
#include "scene/Pers.h"
#include "scene/SceneSound.h"

namespace {
// Seconds between two voices, and after a fight's first blow.
constexpr float kVoiceCooldown = 30.0f;

// The sound of the entry from the character, deleting itself when it is done.
void SoundFrom(NPC_c* character, const PersSound_t& entry) {
  SceneSound_c* sound = SceneSoundCreate(entry.m_pSound);
  if (!sound) return;
  WorldAddObject(sound);
  sound->AttachTo(character);
  sound->SetVolume(entry.m_fVolume, 0.0);
  sound->SetPitch(entry.m_fPitch);
  sound->Play();
  sound->SetAutoDelete(true);
  sound->Release();  // the world's reference is the sound's own
}
}  // namespace

int32_t PickVoiceEntry(const PersSound_t* entries, int32_t count, float draw) {
  for (int32_t i = 0; i < count; ++i)
    if (entries[i].m_fChance >= draw) return i;
  return -1;
}

void NPC_c::PlayVoice(bool speak) {
  if (!m_pRpgData || m_pRpgData->GetVoiceCooldown() > 0.0f) return;
  Pers_c* pers = speak ? GetPers() : nullptr;
  if (pers && pers->GetSoundCount() > 0) {
    const float draw = RandomLcgFloatRange(g_CharacterRandom.State(), 0.0f, 1.0f);
    const int32_t entry = PickVoiceEntry(&pers->GetSound(0), pers->GetSoundCount(), draw);
    if (entry >= 0) SoundFrom(this, pers->GetSound(entry));
  }
  m_pRpgData->SetVoiceCooldown(kVoiceCooldown);
}
