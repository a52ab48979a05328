// CutScene_local.h -- the cut-scene store's own state, shared by the store and its commands.
#pragma once
#include "core/HashTable.h"
#include "scene/CutScene.h"

struct CutSceneStore_t {
  StringHash_T<1024, CutSceneTemplate_t> m_Templates;
  StringHash_T<256, CutMovie_t> m_Movies;
  StringHash_T<256, CutScene_c> m_Prefetched;
  StringHash_T<256, SceneLocator_c> m_Locators;  // of the running scene
  CutSceneTemplate_t* m_pTemplate = nullptr;     // being defined
  CutMovie_t* m_pMovie = nullptr;                // being defined
  char m_szPendingTag[32] = {};
  uint8_t m_bSceneRootBone = 1;
  uint8_t m_bPendingRootBone = 1;
  bool m_bPendingSkipLabel = false;
  double m_dRelativeStart = 0.0;
  double m_dRelativeEnd = 0.0;
  int32_t m_iEventCounter = 0;
  char m_szSoundTemplate[64] = {};
  bool m_bNoCamera = false;
  bool m_bDebugDraw = false;
};

extern CutSceneStore_t g_CutScenes;
