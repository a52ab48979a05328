// GameLinks.cpp -- the game's modules named to the layers below that depend on them.
#include "game/GameLinks.h"

#include "game/ModuleRpg.h"
#include "net/ModuleClient.h"
#include "scene/SceneModuleLinks.h"
#include "ui/ModuleFont.h"

void GameLinksInstall() {
  // The client module starts after the rules: a client's first message may name a rules table.
  g_pfnClientRulesModule = [] { return static_cast<Module_c*>(GetModuleRpg()); };
  // The debug drawing writes its labels with the interface's font.
  g_SceneModuleLinks.m_pfnFontModule = [] { return static_cast<Module_c*>(GetModuleFont()); };
}
