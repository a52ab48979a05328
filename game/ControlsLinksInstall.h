// ControlsLinksInstall.h -- fills the game controls' links (gameui/GameControls.h) and the quick
// load hook (gameui/ModuleUI.h) at the game's start.
#pragma once

void ControlsLinksInstall();
