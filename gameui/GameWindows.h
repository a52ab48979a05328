// GameWindows.h -- what other layers ask of the game's windows: the inventory's refresh, the end
// of a drag, the map window's fog and the game sounds at the start of play.
//
// The windows are recorded (UIRecord.h) until their frames exist; the game sounds are faded
// through the mixer. Main thread only.
#pragma once

void UIInventoryRefresh();
// Ends a running drag.
void DragDropCancel();
// Rebuilds the map window's fog texture from the explored bits.
void MapWindowRebuildFog();
// Sets the volume groups "voice" and "effects_3d" to 0 and fades each back to its volume over
// one second; without a mixer only the record counts it.
void FadeInGameSounds();
