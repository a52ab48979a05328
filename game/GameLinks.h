// GameLinks.h -- the links the game fills at its start for the layers below it that ask for the
// game's modules (the rules module of the game client, the font of the debug drawing) and for the
// characters' AI (the scheduler, the brain prototypes, characters by id, items' owners), the menus
// the interface's module makes and the loading progress of a level's generation.
#pragma once

// Fills the links; the application start calls it before the modules are added, since the
// modules' dependencies are read through them.
void GameLinksInstall();
// Fills the characters' links (characters/CharacterLinks.h).
void CharacterLinksInstall();
// Fills the play screen's links (gameui/PlayScreen.h): its states reach the in-game menu, the menu
// frame set's windows and the game over.
void PlayScreenLinksInstall();
