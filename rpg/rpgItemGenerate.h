// rpgItemGenerate.h -- the item generator: "item_generation.lua" in a Lua state of its own, with
// the library "Generate" through which the script's functions create server items by name, class
// or subclass around the level of the character being equipped, draw numbers and give money.
//
// There is one generator, made by ItemGeneratorStart at the server rules' start and deleted by
// the next start or ItemGeneratorStop. A run (GenerateItem, GenerateItemByName) sets the fields
// the library reads, collects the items made into the caller's array and sets the fields back to
// their idle values. Main thread only.
#pragma once
#include <cstdint>

#include "core/LuaFunctions.h"
#include "core/String.h"
#include "rpg/rpgServerItem.h"

class GameServer_c;
class rpgCharacter_c;
struct lua_State;

class rpgItemGenerate_c : public LuaFunctions_c {
 public:
  // A bare state (no standard library) with the "Generate" library.
  rpgItemGenerate_c();
  ~rpgItemGenerate_c() override;

  // Runs the script's global function of the name (cut to 255 characters) without arguments, for
  // a character of the level, creating at most count items (the trader functions may pass it)
  // into the output. A name the script lacks, or a failing call, is warned of.
  void GenerateItem(int32_t level, GameServer_c* server, rpgCharacter_c* character, const char* function,
                    ServerItemArray_t* output, int32_t count);
  // One item of the record of the name (none for a count of 0 or a name the table lacks), whatever
  // the count; no script runs.
  void GenerateItemByName(rpgCharacter_c* character, int32_t count, GameServer_c* server, int32_t level,
                          const char* name, ServerItemArray_t* output);

  // Whether the script defines a global function of the name.
  bool HasFunction(const char* name) const;

  // The generator of a Lua state, or null.
  static rpgItemGenerate_c* OfState(lua_State* state);

  // The run's fields, idle between runs.
  int32_t m_iLevel = -1;
  ServerItemArray_t* m_pOutput = nullptr;
  GameServer_c* m_pServer = nullptr;
  String256_c m_szFunctionName;
  int32_t m_iRemaining = 0;
  rpgCharacter_c* m_pCharacter = nullptr;

 private:
  void Reset();
};

// A generation list's names: the text cut at every single blank, each non-empty piece a name of at
// most 63 characters (longer ones cut), appended in order. Only the blank separates: tabs and line
// ends are part of names.
void SplitGenerationList(const char* text, GrowArray_T<String64_c, 16>* names);

// Deletes the generator when there is one, makes a new one and runs "item_generation.lua" in it
// (a missing or failing file is reported; the generator stays, generating nothing).
void ItemGeneratorStart();
void ItemGeneratorStop();
// The generator while the server rules run, or null.
rpgItemGenerate_c* ItemGenerator();
