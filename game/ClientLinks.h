// ClientLinks.h -- what the game client reaches of the game: the game's map state, pauses and
// fades, the play screen and its windows, the characters and the thumbnail of a save.
#pragma once

// Fills g_GameClientHooks; the application start calls it before the modules start.
void GameClientLinksInstall();
