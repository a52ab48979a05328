// ServerSpellTable.h -- the server's table of spell behaviours: one rpgSpell_c per spell at its
// page and index, each over its own information object (a second set beside the client's), the
// lookups by place and by tech name, the saved form of a behaviour pointer, and the reload of the
// spell records when "spells.csv" changes.
//
// The rules module's start builds the table (SpellServerRegisterAll) and its shutdown deletes it
// (ServerSpellTableDelete); the behaviours live in between and never move. Main thread only.
#pragma once
#include <cstdint>

class rpgSpell_c;
class rpgSpellInfo_c;
class Serializeable_c;

// Installs ServerSpellGetInfo as the spell-information getter, empties the table, builds every
// spell's behaviour and information school by school (air, cat, bear, fighter, perk, wolf,
// earth, fire, crow, steampunk, skill, Tel, water, unofficial, victor, weapon): a spell a member
// table lists (spells/ServerSpellMembers.h) takes that member's behaviour over its own
// information, any other a plain rpgSpell_c over the school row's. Files each at the
// place its information names and registers it with the serializer as an object outside the
// file; then puts the reload of the records on the reload list. The number of spells filed.
int32_t SpellServerRegisterAll();
// The behaviour at (page, index); null for a place outside the pages or an empty slot.
rpgSpell_c* ServerSpellGet(int32_t page, int32_t index);
// Its information, or null the same way.
const rpgSpellInfo_c* ServerSpellGetInfo(int32_t page, int32_t index);
// The first behaviour, page by page and index by index, whose information's tech name is the
// name lower-cased (at most 255 characters); null when none.
rpgSpell_c* ServerSpellFindByName(const char* name);
// A behaviour pointer as two int32, its page and index (-1, -1 for none). Reading resolves the
// pair in the table: a place outside the pages or an empty slot reads as none and answers false
// (a saved form that must refuse an unknown spell sets its stream's error); (-1, -1) is none.
// False too when the stream fails.
bool SerializeServerSpellPointer(Serializeable_c& stream, rpgSpell_c*& spell);
// Every slot of every page holds the value.
void ServerSpellTableFill(rpgSpell_c* value);
// Deletes every behaviour of the table once, however many slots hold it (with its information),
// and empties every slot; takes the reload off the reload list.
void ServerSpellTableDelete();
// The reload list's callback: when the name is exactly "spells.csv", the open spell table's reader
// opens the reloaded file again and every behaviour's record is read again from it; other names
// are ignored. The client's records are not touched.
void SpellServerReloadHook(const char* fileName);
