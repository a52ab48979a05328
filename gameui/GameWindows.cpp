// GameWindows.cpp -- the game windows' calls of other layers.
#include "gameui/GameWindows.h"

#include <initializer_list>

#include "gameui/UIRecord.h"
#include "sound/SoundMixer.h"

void UIInventoryRefresh() { ++GetGameUIRecord().m_iInventoryRefreshes; }
void DragDropCancel() { ++GetGameUIRecord().m_iDragCancels; }
void MapWindowRebuildFog() { ++GetGameUIRecord().m_iFogRebuilds; }

void FadeInGameSounds() {
  ++GetGameUIRecord().m_iGameSoundFades;
  SoundMixer_c* mixer = GetSoundMixer();
  if (!mixer) return;
  for (const char* group : {"voice", "effects_3d"}) {
    const float volume = mixer->GetSlotVolume(group);
    mixer->SetSlotVolume(group, 0.0f, 0.0);
    mixer->SetSlotVolume(group, volume, 1.0);
  }
}
