// ClientLinks.h -- what the game client reaches of the game: the game's map state, pauses and
// fades, the play screen and its windows, the characters and the thumbnail of a save.
#pragma once

// Fills g_GameClientHooks; the application start calls it before the modules start.
void GameClientLinksInstall();
// Fills g_ScriptLinks: the shows' cameras are the level's track cameras, their control switch and
// watch the timed trackers'. GameClientLinksInstall calls it.
void GameShowLinksInstall();
