// AmbienceController.cpp -- the ambient, music and water layers of a played map.
#include "game/AmbienceController.h"

#include <cmath>

#include "HXWorld/Water.h"
#include "characters/NPC.h"
#include "characters/Party.h"
#include "core/NamedRandomGenerators.h"
#include "core/RandomLcg.h"
#include "net/GameClient.h"
#include "sound/FMSound.h"
#include "sound/SoundMixer.h"

namespace {
// Fades a map's ambient, peace, war and water sounds in and out as the part of the day, hostile
// targets and water change. StartMap fills the channels from the map's record; Update then
// refreshes the shared state, which is the volume, day part and fight flag, before it steps the
// ambient and music layers. A change of sound spans many Updates: the old channel fades until
// AmbienceChannelStep returns false, and then the next one starts. Water has no channel, and its
// volume follows the character directly.
AmbienceController_c* g_pAmbience = nullptr;

// The channels' fades: ambient and peace music, and the war music.
constexpr double kLayerFade = 2.0, kLayerReleaseDelay = 2.1;
// Each release delay is a tenth of a second longer than its fade, so the timer runs out after the
// sound has faded. The war fade-in of 0.0 is raised to kShortestFadeIn when used.
constexpr double kWarFadeIn = 0.0, kWarFadeOut = 6.0, kWarReleaseDelay = 6.1;
constexpr double kShortestFadeIn = 0.5;
constexpr double kFadeOutAllSeconds = 0.75;
// A sound this quiet while it fades out is let go at once.
constexpr float kSilent = 0.001f;
// The distance within which a hostile target means a fight.
constexpr float kFightDistance = 15.0f;

// Runs a fresh target search first, so m_pEnemy is up to date when read; the result may be null.
NPC_c* SenseBestHostile(NPC_c* character) {
  character->m_AIContext.SenseFindTargets();
  return character->m_AIContext.m_pEnemy;
}

float WaterNearness(float x, float z) { return WaterCoverageAt(x, z); }

bool IsDayPart(int32_t part) { return part >= 0 && part < kDayParts; }

void ResetChannel(AmbienceChannel_t* channel, SoundInfoTable_c* record, double fadeIn, double fadeOut,
                  double releaseDelay) {
  // The pointer is dropped without a release, so Stop must have run before StartMap is called for
  // another map.
  channel->m_pSound = nullptr;
  channel->m_pRecord = record;
  channel->m_dReleaseTimer = 0.0;
  channel->m_dFadeIn = fadeIn;
  channel->m_dFadeOut = fadeOut;
  channel->m_dReleaseDelay = releaseDelay;
  channel->m_bFadingOut = 0;
  channel->m_fVolume = 1.0f;
}

void ReleaseSound(FMSound_c** sound) {
  if (!*sound) return;
  // Without a mixer the release is skipped, but the pointer is cleared all the same, so the caller
  // does not go on using the sound.
  if (SoundMixer_c* mixer = GetSoundMixer()) mixer->ReleaseSound(*sound);
  *sound = nullptr;
}
}  // namespace

NPC_c* (*g_pfnAmbienceBestHostile)(NPC_c* character) = SenseBestHostile;
float (*g_pfnAmbienceWaterNearness)(float x, float z) = WaterNearness;

void AmbienceChannelRelease(AmbienceChannel_t* channel) { ReleaseSound(&channel->m_pSound); }

void AmbienceChannelStart(AmbienceChannel_t* channel) {
  AmbienceChannelRelease(channel);
  SoundMixer_c* mixer = GetSoundMixer();
  if (!channel->m_pRecord || !mixer) return;
  FMSound_c* sound = mixer->CreateSound(channel->m_pRecord);
  if (!sound) return;
  // Volume zero and the fade-in are both set before StartSound, so the sound does not begin with a
  // burst at full volume.
  sound->FadeVolume(0.0f, 0.0);
  sound->FadeVolume(channel->m_fVolume, std::fmax(kShortestFadeIn, channel->m_dFadeIn));
  mixer->StartSound(sound, false);
  channel->m_pSound = sound;
}

void AmbienceChannelFadeOut(AmbienceChannel_t* channel) {
  // UpdateAmbient and UpdateMusic call this again on every Update of a fade; without this check
  // the timer would restart each time and the fade would not end.
  if (channel->m_bFadingOut) return;
  channel->m_dReleaseTimer = channel->m_dReleaseDelay;
  channel->m_bFadingOut = 1;
  if (channel->m_pSound) channel->m_pSound->FadeVolume(0.0f, channel->m_dFadeOut);
}

void AmbienceChannelResume(AmbienceChannel_t* channel) {
  // Does nothing unless a fade-out is under way, so it can be called on every Update.
  if (!channel->m_bFadingOut) return;
  channel->m_dReleaseTimer = 0.0;
  channel->m_bFadingOut = 0;
  if (!channel->m_pSound) {
    AmbienceChannelStart(channel);
    return;
  }
  const float now = channel->m_pSound->GetFade().m_fValue;
  // The time shrinks with the way left to go: from 0.25 with a fade-in of 2.0 seconds, the rise to
  // full volume takes 0.75 * 2.0 = 1.5 seconds.
  channel->m_pSound->FadeVolume(1.0f, (1.0 - now) * std::fmax(kShortestFadeIn, channel->m_dFadeIn));
}

// True means the channel still holds its place; false means its fade-out is over and the next
// channel may start. With a delay of 2.1 and steps of 0.5 the timer reads 1.6, 1.1, 0.6, 0.1 and
// then -0.4, so the fifth step returns false.
bool AmbienceChannelStep(AmbienceChannel_t* channel, double dt) {
  if (!channel->m_bFadingOut) {
    // Waits for a running fade, so the fade-in is not cut short by the jump to m_fVolume.
    if (channel->m_pSound && !channel->m_pSound->IsFading())
      channel->m_pSound->FadeVolume(channel->m_fVolume, 0.0);
    return true;
  }
  channel->m_dReleaseTimer -= dt;
  // A silent sound is let go early, but the channel still waits for its timer before it reports
  // the end.
  if (channel->m_pSound && channel->m_pSound->GetFade().m_fValue < kSilent) AmbienceChannelRelease(channel);
  if (channel->m_dReleaseTimer <= 0.0) {
    channel->m_bFadingOut = 0;
    AmbienceChannelRelease(channel);
    return false;
  }
  return true;
}

float AmbienceController_c::DrawVolume() const {
  return RandomLcgFloatRange(g_CommonRandom.State(), m_pRecord->m_fMinVolume, m_pRecord->m_fMaxVolume);
}

void AmbienceController_c::StartMap(const char* mapName) {
  m_pRecord = MapMusicFind(mapName);
  // A map without a record leaves m_pRecord null, which makes Update and FadeOutAll do nothing.
  if (!m_pRecord) return;
  for (int32_t i = 0; i < kDayParts; ++i) {
    ResetChannel(&m_aAmbient[i], m_pRecord->m_apAmbient[i], kLayerFade, kLayerFade, kLayerReleaseDelay);
    ResetChannel(&m_aPeace[i], m_pRecord->m_apPeace[i], kLayerFade, kLayerFade, kLayerReleaseDelay);
  }
  ResetChannel(&m_War, m_pRecord->m_pWar, kWarFadeIn, kWarFadeOut, kWarReleaseDelay);
  const float volume = DrawVolume();
  // Value and target are equal with no time left, so the volume starts at rest.
  m_Volume.m_fValue = volume;
  m_Volume.m_fTarget = volume;
  m_Volume.m_dTimeLeft = 0.0;
}

void AmbienceController_c::Update(double dt) {
  if (!m_bStarted || !m_pRecord) return;
  // 1: the wandering volume, drawn anew each time it comes to rest.
  const float volume = m_Volume.m_fValue;
  // A change time of zero keeps the volume drawn by StartMap.
  if (m_pRecord->m_fChangeTime != 0.0f && !FadeValueStep(&m_Volume, dt)) {
    const float target = DrawVolume();
    // m_fChangeTime is the time for a change of 1.0: from 0.5 to 0.75 at a change time of 8 takes
    // 2 seconds.
    FadeValueStart(&m_Volume, target, std::fabs(target - m_Volume.m_fValue) * m_pRecord->m_fChangeTime);
  }
  // 2: the part of the day, while the game's clock runs.
  if (g_pGameClient) m_iDayPart = g_pGameClient->m_Clock.GetDayPart();
  // 3: the fight and the water, around the controlled character.
  if (NPC_c* character = PartyGetActiveCharacter()) {
    const NPC_c* target = g_pfnAmbienceBestHostile ? g_pfnAmbienceBestHostile(character) : nullptr;
    // Cleared just when there is a controlled character; without one, the fight flag and the water
    // sound stay as they were.
    m_bFight = 0;
    if (target) {
      const D3DXVECTOR4 a = character->GetScenePosition(), b = target->GetScenePosition();
      const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
      // The distance counts height, and the limit itself is a fight: offsets of 9, 0 and 12 give
      // exactly 15.
      m_bFight = std::sqrt(dx * dx + dy * dy + dz * dz) <= kFightDistance ? 1 : 0;
    }
    UpdateWater(character);
  }
  // No part of the day (no clock yet, or a time that gives none): the layers stay as they are.
  if (!IsDayPart(m_iDayPart)) return;
  UpdateAmbient(dt);
  UpdateMusic(dt, volume);
}

void AmbienceController_c::UpdateWater(const NPC_c* character) {
  if (!WaterIsActive() || !g_pfnAmbienceWaterNearness) return;
  const D3DXVECTOR4 at = character->GetScenePosition();
  // Doubling gives full volume from a nearness of 0.5 on; 0.3 gives 0.6.
  float level = 2.0f * g_pfnAmbienceWaterNearness(at.x, at.z);
  // Written as a negated test so that a value that is not a number also enters and becomes 0.0.
  if (!(level <= 1.0f)) level = level > 1.0f ? 1.0f : 0.0f;
  if (m_pWaterSound) {
    if (level <= 0.0f)
      ReleaseSound(&m_pWaterSound);
    else
      m_pWaterSound->FadeVolume(level, 0.0);
    return;
  }
  SoundMixer_c* mixer = GetSoundMixer();
  if (!(level > 0.0f) || !m_pRecord->m_pWater || !mixer) return;
  m_pWaterSound = mixer->CreateSound(m_pRecord->m_pWater);
  if (!m_pWaterSound) return;
  m_pWaterSound->FadeVolume(level, 0.0);
  mixer->StartSound(m_pWaterSound, false);
}

void AmbienceController_c::UpdateAmbient(double dt) {
  const int32_t want = m_iDayPart;
  const int32_t current = m_iAmbientCurrent;
  if (current == want) return;
  // Nothing is playing yet, as at the start or after Stop, so there is no old loop to fade out.
  if (!IsDayPart(current)) {
    m_iAmbientCurrent = want;
    AmbienceChannelStart(&m_aAmbient[want]);
    return;
  }
  // The same loop in both parts of the day plays on.
  if (m_aAmbient[want].m_pRecord == m_aAmbient[current].m_pRecord) return;
  // m_iAmbientCurrent keeps the old part until the fade is over, so each Update comes back here
  // and steps the same channel.
  AmbienceChannelFadeOut(&m_aAmbient[current]);
  if (AmbienceChannelStep(&m_aAmbient[current], dt)) return;
  AmbienceChannelRelease(&m_aAmbient[current]);
  m_iAmbientCurrent = want;
  AmbienceChannelStart(&m_aAmbient[want]);
}

void AmbienceController_c::UpdateMusic(double dt, float volume) {
  const int32_t part = m_iDayPart;
  const int32_t current = m_iPeaceCurrent;
  if (m_bWarPlaying) {
    if (m_bFight) {
      // A fight that flares up again while the war music fades brings it back instead of starting
      // it anew.
      AmbienceChannelResume(&m_War);
      return;
    }
    m_War.m_fVolume = volume;
    AmbienceChannelFadeOut(&m_War);
    if (AmbienceChannelStep(&m_War, dt)) return;
    m_iPeaceCurrent = part;
    AmbienceChannelRelease(&m_War);
    m_aPeace[part].m_fVolume = volume;
    AmbienceChannelStart(&m_aPeace[part]);
    // Cleared at the very end, so the war branch stays in charge during the whole fade-out.
    m_bWarPlaying = 0;
    return;
  }
  if (m_bFight) {
    // War music only follows a peace music.
    if (!IsDayPart(current)) return;
    // The peace music has to fade out first; until it has, m_bWarPlaying stays 0 and the following
    // Updates return here while the fight lasts.
    AmbienceChannelFadeOut(&m_aPeace[current]);
    m_aPeace[current].m_fVolume = volume;
    if (AmbienceChannelStep(&m_aPeace[current], dt)) return;
    AmbienceChannelRelease(&m_aPeace[current]);
    m_iPeaceCurrent = part;
    m_War.m_fVolume = volume;
    AmbienceChannelStart(&m_War);
    m_bWarPlaying = 1;
    return;
  }
  // The usual case: Step settles the sound on the wandering volume, and Resume turns back a
  // fade-out that a short fight had begun.
  if (current == part) {
    m_aPeace[part].m_fVolume = volume;
    AmbienceChannelStep(&m_aPeace[part], dt);
    AmbienceChannelResume(&m_aPeace[part]);
    return;
  }
  if (!IsDayPart(current)) {
    m_iPeaceCurrent = part;
    m_aPeace[part].m_fVolume = volume;
    AmbienceChannelStart(&m_aPeace[part]);
    return;
  }
  if (m_aPeace[part].m_pRecord == m_aPeace[current].m_pRecord) {
    // The same music in the new part of the day: its sound moves over and plays on.
    if (m_aPeace[current].m_pSound) {
      // The old channel's pointer is cleared so that one channel owns the sound; otherwise it
      // could be released twice.
      m_aPeace[part].m_pSound = m_aPeace[current].m_pSound;
      m_aPeace[current].m_pSound = nullptr;
    } else {
      AmbienceChannelRelease(&m_aPeace[current]);
      AmbienceChannelStart(&m_aPeace[part]);
    }
    m_iPeaceCurrent = part;
    return;
  }
  // As with the ambient layer, m_iPeaceCurrent changes after the fade, so the old music ends
  // before the new one starts.
  AmbienceChannelFadeOut(&m_aPeace[current]);
  m_aPeace[current].m_fVolume = volume;
  if (AmbienceChannelStep(&m_aPeace[current], dt)) return;
  AmbienceChannelRelease(&m_aPeace[current]);
  m_iPeaceCurrent = part;
  m_aPeace[part].m_fVolume = volume;
  AmbienceChannelStart(&m_aPeace[part]);
}

void AmbienceController_c::FadeOutAll() {
  if (!m_pRecord) return;
  auto fade = [](AmbienceChannel_t* channel) {
    if (!channel->m_pSound) return;
    channel->m_pSound->FadeVolume(0.0f, kFadeOutAllSeconds);
    // The sound now releases itself after its fade, so the channel can forget it at once and needs
    // no further Update.
    channel->m_pSound->SetReleaseAfterFadeOut();
    channel->m_pSound = nullptr;
  };
  for (int32_t i = 0; i < kDayParts; ++i) {
    fade(&m_aAmbient[i]);
    fade(&m_aPeace[i]);
  }
  fade(&m_War);
}

void AmbienceController_c::Stop() {
  // Comes before the record check, so the water sound is released even when the map has no record.
  ReleaseSound(&m_pWaterSound);
  if (!m_pRecord) return;
  for (int32_t i = 0; i < kDayParts; ++i) {
    AmbienceChannelRelease(&m_aAmbient[i]);
    AmbienceChannelRelease(&m_aPeace[i]);
  }
  AmbienceChannelRelease(&m_War);
  // With both parts unset, the next Update with a valid day part starts the layers afresh instead
  // of fading from a released channel.
  m_iAmbientCurrent = kNoDayPart;
  m_iPeaceCurrent = kNoDayPart;
  m_bWarPlaying = 0;
}

AmbienceController_c* GetAmbienceController() { return g_pAmbience; }

AmbienceController_c* AmbienceControllerCreate() {
  AmbienceControllerDestroy();
  g_pAmbience = new AmbienceController_c;
  return g_pAmbience;
}

void AmbienceControllerDestroy() {
  AmbienceController_c* controller = g_pAmbience;
  // The global is cleared before the delete, so GetAmbienceController does not hand out a
  // controller that is being destroyed.
  g_pAmbience = nullptr;
  delete controller;
}
