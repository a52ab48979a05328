// hxCharacterInfo.cpp -- the maker of a client character's role-playing data.
#include "rpg/hxCharacterInfo.h"

CharacterRpgData_i* hxCharacterInfoCreate() { return new hxCharacterInfo_c; }
