// rpgItemGenerate.cpp -- the item generator and its "Generate" library.
#include "rpg/rpgItemGenerate.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "core/LuaStateMachine.h"
#include "core/NamedRandomGenerators.h"
#include "core/RandomGenerator.h"
#include "core/RandomLcg.h"
#include "core/Report.h"
#include "net/GameServer.h"
#include "rpg/rpgCharacter.h"
#include "rpg/rpgItemTable.h"

namespace {
// The module's one generator, owned here: ItemGeneratorStart makes it and ItemGeneratorStop
// deletes it. It is null outside that span.
rpgItemGenerate_c* g_pGenerator = nullptr;

// The generators by their Lua state: each library function finds its own through the state it is
// called in.
struct StateEntry_t {
  lua_State* m_pState;
  rpgItemGenerate_c* m_pGenerator;
};
// The constructor adds an entry and the destructor removes it. The pointers are not owned.
GrowArray_T<StateEntry_t, 4> g_States;

// The arguments of a library call: strings for names, numbers (finite, within the 32-bit range
// once cut to an integer) for the rest.
class Arguments_c {
 public:
  // The count is taken once, at the start of the call, because results pushed later would raise
  // lua_gettop.
  explicit Arguments_c(lua_State* state) : m_pState(state), m_iCount(lua_gettop(state)) {}

  int Count() const { return m_iCount; }
  // The exact type is tested because lua_tostring would also accept a number and convert it in
  // place on the stack.
  bool IsName(int index) const { return lua_type(m_pState, index) == LUA_TSTRING; }
  const char* Name(int index) const { return lua_tostring(m_pState, index); }
  // A number fit for an integer: finite and within int32 once truncated (or rounded).
  bool IsInteger(int index) const {
    if (lua_type(m_pState, index) != LUA_TNUMBER) return false;
    const double value = Number(index);
    // The bounds lie half a unit outside int32, so both truncating and rounding stay in range:
    // -2147483648 passes, 2147483648 is refused.
    return std::isfinite(value) && value > -2147483648.5 && value < 2147483647.5;
  }
  bool IsFloat(int index) const {
    return lua_type(m_pState, index) == LUA_TNUMBER && std::isfinite(Number(index));
  }
  // The script's numbers are the floats nearest them.
  double Number(int index) const { return LuaNumberToFloat(lua_tonumber(m_pState, index)); }
  // Cuts toward zero: 2.9 gives 2 and -2.9 gives -2. Call it only after IsInteger has passed,
  // since the cast is undefined out of range.
  int32_t Truncated(int index) const { return static_cast<int32_t>(std::trunc(Number(index))); }
  // Rounds half away from zero, so 2.5 gives 3. The 64-bit result leaves RandomInt room to add and
  // subtract bounds.
  int64_t Rounded(int index) const { return static_cast<int64_t>(std::round(Number(index))); }

 private:
  lua_State* m_pState;
  int m_iCount;
};

// The 1 returned is the number of Lua results, not the value pushed.
int PushNumber(lua_State* state, double value) {
  lua_pushnumber(state, static_cast<lua_Number>(value));
  return 1;
}

int PushFalse(lua_State* state) {
  lua_pushboolean(state, 0);
  return 1;
}

// The wrong-arguments path of the creating functions: warned of, nothing created, the number 1.
int WrongArguments(lua_State* state, const char* warning) {
  Warning("%s", warning);
  return PushNumber(state, 1.0);
}

// Appends a created item to the run's output and counts it off.
int Created(lua_State* state, rpgItemGenerate_c* generator, rpgServerItem_c* item) {
  // A null item gives the script no result and leaves the remaining count alone, so failed
  // attempts do not use up the limit.
  if (!item) return 0;
  if (generator->m_pOutput) generator->m_pOutput->Push(item);
  --generator->m_iRemaining;
  return PushNumber(state, 1.0);
}

int CreateOf(lua_State* state, rpgItemGenerate_c* generator, const rpgItemClass_t* record, int32_t count) {
  if (!record) return 0;
  return Created(state, generator,
                 CreateServerItem(generator->m_pServer, record, generator->m_iLevel, count));
}

// The shape of one creating function's arguments: what it picks from (its first argument a name
// unless it picks any item), whether a count comes second, whether a range comes next, and how
// many arguments it takes at least; a further number is the variation.
struct Creator_t {
  int32_t m_iKind;  // ItemPickKind_t
  bool m_bPacked;
  bool m_bRanged;
  const char* m_pWarning;
};

// Shared body of the creating functions. The Creator_t decides how the arguments are laid out:
// name, pack count, range, then an optional variation, each present only if the shape asks for it.
// The checks run before any argument is converted.
int Create(lua_State* state, const Creator_t& creator) {
  rpgItemGenerate_c* generator = rpgItemGenerate_c::OfState(state);
  if (!generator) return 0;
  const Arguments_c args(state);
  const bool named = creator.m_iKind != ITEM_PICK_ANY;
  // For a packed and ranged pick by class this is 1 + 1 + 1 = 3, so three or four arguments fit,
  // the fourth being the variation.
  const int fixed = (named ? 1 : 0) + (creator.m_bPacked ? 1 : 0) + (creator.m_bRanged ? 1 : 0);
  // By name there is no variation.
  const int most = creator.m_iKind == ITEM_PICK_BY_NAME ? fixed : fixed + 1;
  bool fits = args.Count() >= fixed && args.Count() <= most && (!named || args.IsName(1));
  for (int i = named ? 2 : 1; fits && i <= args.Count(); ++i) fits = args.IsInteger(i);
  // The limit is tested before the arguments are judged, so a run that has used it up returns
  // without a result or a warning, even for a malformed call.
  if (generator->m_iRemaining <= 0) return 0;
  if (!fits) return WrongArguments(state, creator.m_pWarning);
  // The index walks over the arguments in order, and each optional part that is present moves it
  // on by one. Reading them in another order would mix up count, range and variation.
  int index = named ? 2 : 1;
  const int32_t count = creator.m_bPacked ? args.Truncated(index++) : 0;
  const char* name = named ? args.Name(1) : "";
  const int32_t level = generator->m_iLevel;
  // A pick by name ends here: it takes the record directly, with no level window and no variation.
  if (creator.m_iKind == ITEM_PICK_BY_NAME) return CreateOf(state, generator, ItemTableFind(name), count);
  const int32_t range = creator.m_bRanged ? args.Truncated(index++) : 0;
  // A missing variation is passed on as -1.
  const int32_t variation = index <= args.Count() ? args.Truncated(index) : -1;
  // Ranged: around the level (ItemPickRandom's window); else anything available up to it.
  const int64_t low = creator.m_bRanged ? int64_t{level} - range : 0;
  return CreateOf(state, generator, ItemPickRandomAvailable(name, creator.m_iKind, low, level, variation),
                  count);
}

// This and the wrappers down to CreateRandomItemRanged differ only in the Creator_t they pass, so
// a change to argument handling belongs in Create.
int CreateItemByName(lua_State* state) {
  return Create(state, {ITEM_PICK_BY_NAME, false, false,
                        "ERROR: rpgItemGenerate_c::CreateItemByName - one arg expected"});
}
int CreateItemByClass(lua_State* state) {
  return Create(state, {ITEM_PICK_BY_CLASS, false, false,
                        "ERROR: rpgItemGenerate_c::CreateItemByClass - one arg expected"});
}
int CreateItemBySubclass(lua_State* state) {
  return Create(state, {ITEM_PICK_BY_SUBCLASS, false, false,
                        "ERROR: rpgItemGenerate_c::CreateItemBySubclass - one arg expected"});
}
int CreateItemByClassRanged(lua_State* state) {
  return Create(state, {ITEM_PICK_BY_CLASS, false, true,
                        "ERROR: rpgItemGenerate_c::CreateItemByClassRanged - two args expected"});
}
int CreateItemBySubclassRanged(lua_State* state) {
  return Create(state, {ITEM_PICK_BY_SUBCLASS, false, true,
                        "ERROR: rpgItemGenerate_c::CreateItemBySubclassRanged - two arg expected"});
}
int CreatePackedItemByName(lua_State* state) {
  return Create(state, {ITEM_PICK_BY_NAME, true, false,
                        "ERROR: rpgItemGenerate_c::CreatePackedItemByName - one arg expected"});
}
int CreatePackedItemByClass(lua_State* state) {
  return Create(state, {ITEM_PICK_BY_CLASS, true, false,
                        "ERROR: rpgItemGenerate_c::CreatePackedItemByClass - one arg expected"});
}
int CreatePackedItemBySubclass(lua_State* state) {
  return Create(state, {ITEM_PICK_BY_SUBCLASS, true, false,
                        "ERROR: rpgItemGenerate_c::CreatePackedItemBySubclass - one arg expected"});
}
int CreatePackedItemByClassRanged(lua_State* state) {
  return Create(state, {ITEM_PICK_BY_CLASS, true, true,
                        "ERROR: rpgItemGenerate_c::CreatePackedItemByClassRanged - three args expected"});
}
int CreatePackedItemBySubclassRanged(lua_State* state) {
  return Create(state, {ITEM_PICK_BY_SUBCLASS, true, true,
                        "ERROR: rpgItemGenerate_c::CreatePackedItemBySubclassRanged - three args expected"});
}
// Nothing is required here, but Create still accepts a single number as the variation.
int CreateRandomItem(lua_State* state) {
  return Create(
      state, {ITEM_PICK_ANY, false, false, "ERROR: rpgItemGenerate_c::CreateRandomItem - no args expected"});
}
int CreateRandomItemRanged(lua_State* state) {
  return Create(state, {ITEM_PICK_ANY, false, true,
                        "ERROR: rpgItemGenerate_c::CreateRandomItemRanged - one arg expected"});
}

// A trader's stock: up to number records of the list, each made with the pack count; every item
// made counts off, below 0 too, and the result is 1 whatever was made.
int TraderCreate(lua_State* state, int32_t kind, const char* warning) {
  rpgItemGenerate_c* generator = rpgItemGenerate_c::OfState(state);
  if (!generator) return 0;
  const Arguments_c args(state);
  bool fits = (args.Count() == 3 || args.Count() == 4) && args.IsName(1);
  for (int i = 2; fits && i <= args.Count(); ++i) fits = args.IsInteger(i);
  if (!fits) return WrongArguments(state, warning);
  // The name points into the Lua string, which stays valid because the argument remains on the
  // stack during this call. A missing fourth argument becomes 0 here, where Create uses -1.
  const rpgItemGenerationArgs_t pick = {args.Name(1),        kind,
                                        generator->m_iLevel, args.Truncated(2),
                                        args.Truncated(3),   args.Count() == 4 ? args.Truncated(4) : 0};
  ServerItemArray_t made;
  CreateGeneratedItems(generator->m_pServer, pick, &made);
  for (rpgServerItem_c* item : made) {
    // Null entries are neither handed out nor counted.
    if (!item) continue;
    if (generator->m_pOutput) generator->m_pOutput->Push(item);
    --generator->m_iRemaining;
  }
  return PushNumber(state, 1.0);
}

int TraderCreateItemsByClassRanged(lua_State* state) {
  return TraderCreate(state, ITEM_PICK_BY_CLASS,
                      "ERROR: rpgItemGenerate_c::TraderCreateItemsByClassRanged - two args expected");
}
int TraderCreateItemsBySubclassRanged(lua_State* state) {
  return TraderCreate(state, ITEM_PICK_BY_SUBCLASS,
                      "ERROR: rpgItemGenerate_c::TraderCreateItemsBySubclassRanged - two args expected");
}

int Log(lua_State*) { return 0; }

// Surplus arguments only cause a warning; the level is still returned. Without a generator for the
// state, or once Reset has run, the answer is -1.
int NpcLevel(lua_State* state) {
  rpgItemGenerate_c* generator = rpgItemGenerate_c::OfState(state);
  if (lua_gettop(state) != 0) Warning("ERROR: rpgItemGenerate_c::GetNpcLevel - no args expected");
  return PushNumber(state, generator ? generator->m_iLevel : -1);
}

// RandomInt(max): 0..max; RandomInt(min, max): min..max, min itself when max is below it. Worked
// in 64 bits, so no bound makes the modulo 0 or negative.
int RandomInt(lua_State* state) {
  const Arguments_c args(state);
  bool fits = args.Count() == 1 || args.Count() == 2;
  for (int i = 1; fits && i <= args.Count(); ++i) fits = args.IsInteger(i);
  if (!fits) {
    Warning("ERROR: rpgItemGenerate_c::GetRandomInt - 1 or 2 args expected");
    return PushNumber(state, 0.0);
  }
  // One number is drawn for each accepted call, even if the bounds leave no choice, while a
  // rejected call draws none. Moving the draw would change the sequence that later calls see.
  const uint32_t x = g_ItemGenerateRandom.Next();
  if (args.Count() == 1) {
    const int64_t n = args.Rounded(1);
    // RandomInt(5) with a draw of 17 gives 17 % 6 = 5. The unsigned draw is widened to 64 bits
    // first, so the remainder cannot be negative.
    return PushNumber(state, n < 0 ? 0.0 : static_cast<double>(static_cast<int64_t>(x) % (n + 1)));
  }
  const int64_t low = args.Rounded(1);
  // The upper bound is made exclusive by adding 1. RandomInt(3, 7) with a draw of 17 gives low 3
  // and high 8, hence 3 + 17 % 5 = 5.
  const int64_t high = static_cast<int64_t>(std::round(args.Number(2) + 1.0));
  if (high <= low) return PushNumber(state, static_cast<double>(low));
  return PushNumber(state, static_cast<double>(low + static_cast<int64_t>(x) % (high - low)));
}

int RandomFloat(lua_State* state) {
  const Arguments_c args(state);
  bool fits = args.Count() <= 2;
  for (int i = 1; fits && i <= args.Count(); ++i) fits = args.IsFloat(i);
  if (!fits) {
    Warning("ERROR: rpgItemGenerate_c::GetRandomFloat - 0, 1 or 2 args expected");
    return PushNumber(state, 0.0);
  }
  if (args.Count() == 0) {
    // Random mantissa bits under the exponent of 1.0 make a float in [1, 2), and subtracting 1
    // brings it to [0, 1). Mantissa bits of 0x400000 give 1.5, so 0.5 is returned. memcpy
    // reinterprets the bits without breaking the aliasing rules.
    const uint32_t bits = (g_ItemGenerateRandom.Next() & 0x7FFFFFu) | 0x3F800000u;
    float unit = 0.0f;
    std::memcpy(&unit, &bits, sizeof(unit));
    return PushNumber(state, unit - 1.0f);
  }
  // A single argument is the upper bound and the lower one is then 0. Reading the argument at
  // Count() below picks the last one in both cases.
  const float low = args.Count() == 2 ? static_cast<float>(args.Number(1)) : 0.0f;
  const float high = static_cast<float>(args.Number(args.Count()));
  return PushNumber(state, RandomLcgFloatRange(g_ItemGenerateRandom.State(), low, high));
}

// Money for the character being equipped; a character a client owns takes it only while the
// current player is known to the server.
int GiveMoney(lua_State* state) {
  rpgItemGenerate_c* generator = rpgItemGenerate_c::OfState(state);
  const Arguments_c args(state);
  // The character is known only during a GenerateItem run that was given one, so runs for ground
  // loot end here with false.
  if (!generator || !generator->m_pCharacter || args.Count() != 1 || !args.IsInteger(1))
    return PushFalse(state);
  rpgCharacter_c* character = generator->m_pCharacter;
  // A negative owner means no client owns the character, and the player check is then skipped.
  if (character->GetOwner() >= 0 && (!generator->m_pServer || !FindCurrentPlayerData(generator->m_pServer)))
    return PushFalse(state);
  character->AddMoney(args.Truncated(1));
  lua_pushboolean(state, 1);
  return 1;
}

int GiveBottle(lua_State* state) { return PushFalse(state); }

// The names are what scripts call under "Generate". The closing pair of nulls ends the list for
// Lua, so new entries go above it.
constexpr luaL_Reg kLibrary[] = {
    {"Log", Log},
    {"CreateItemByName", CreateItemByName},
    {"CreateItemByClass", CreateItemByClass},
    {"CreateItemBySubclass", CreateItemBySubclass},
    {"CreateItemByClassRanged", CreateItemByClassRanged},
    {"CreateItemBySubclassRanged", CreateItemBySubclassRanged},
    {"CreatePackedItemByName", CreatePackedItemByName},
    {"CreatePackedItemByClass", CreatePackedItemByClass},
    {"CreatePackedItemBySubclass", CreatePackedItemBySubclass},
    {"CreatePackedItemByClassRanged", CreatePackedItemByClassRanged},
    {"CreatePackedItemBySubclassRanged", CreatePackedItemBySubclassRanged},
    {"TraderCreateItemsByClassRanged", TraderCreateItemsByClassRanged},
    {"TraderCreateItemsBySubclassRanged", TraderCreateItemsBySubclassRanged},
    {"CreateRandomItem", CreateRandomItem},
    {"CreateRandomItemRanged", CreateRandomItemRanged},
    {"NpcLevel", NpcLevel},
    {"RandomInt", RandomInt},
    {"RandomFloat", RandomFloat},
    {"GiveMoney", GiveMoney},
    {"GiveLifeBottle", GiveBottle},
    {"GiveChiBottle", GiveBottle},
    {nullptr, nullptr},
};
}  // namespace

rpgItemGenerate_c::rpgItemGenerate_c() {
  // The state is recorded before the library is registered, so OfState can already answer when the
  // first library function is called.
  g_States.Push({m_pStateMachine->GetState(), this});
  m_pStateMachine->RegisterLibrary("Generate", kLibrary);
}

rpgItemGenerate_c::~rpgItemGenerate_c() {
  for (int32_t i = 0; i < g_States.Count(); ++i)
    if (g_States[i].m_pGenerator == this) {
      // Each generator has one entry, and the loop must stop after removing it because the removal
      // shifts the indices.
      g_States.RemoveAt(i);
      break;
    }
  // Clearing the module's pointer keeps ItemGenerator() from handing out a deleted object.
  if (g_pGenerator == this) g_pGenerator = nullptr;
}

// A linear search over the recorded states. For an unknown state it returns null, which the
// library functions test before using the generator.
rpgItemGenerate_c* rpgItemGenerate_c::OfState(lua_State* state) {
  for (const StateEntry_t& entry : g_States)
    if (entry.m_pState == state) return entry.m_pGenerator;
  return nullptr;
}

// Drops the run's pointers, which may refer to a caller's local array, as in
// GenerateItemsFromList. With nothing remaining, Create makes no items until the next run sets a
// count.
void rpgItemGenerate_c::Reset() {
  m_iLevel = -1;
  m_pOutput = nullptr;
  m_pServer = nullptr;
  m_iRemaining = 0;
  m_pCharacter = nullptr;
}

// Lua passes library functions only its state, so the run's settings travel through these members.
// Runs on one generator must not nest: the inner Reset would wipe the outer run's settings. The
// output array must outlive the call.
void rpgItemGenerate_c::GenerateItem(int32_t level, GameServer_c* server, rpgCharacter_c* character,
                                     const char* function, ServerItemArray_t* output, int32_t count) {
  m_iLevel = level;
  m_pServer = server;
  m_pCharacter = character;
  m_pOutput = output;
  m_iRemaining = count;
  m_szFunctionName = function ? function : "";
  // A failing script is only warned of. Items it had already pushed stay in the output, and Reset
  // still follows.
  if (!m_pStateMachine->CallFunction(m_szFunctionName.Get(), nullptr))
    Warning("rpgItemGenerate_c::GenerateItem: ERROR runing lua function %s", m_szFunctionName.Get());
  Reset();
}

bool rpgItemGenerate_c::HasFunction(const char* name) const {
  if (!name || !name[0] || !m_pStateMachine->GetGlobalFunction(name)) return false;
  // The lookup leaves the function on the Lua stack; popping it keeps repeated queries from
  // growing the stack.
  m_pStateMachine->Pop(1);
  return true;
}

// Makes the item straight from its table record, without running a script. A count of 0 makes
// nothing, and an unknown name yields no item.
void rpgItemGenerate_c::GenerateItemByName(rpgCharacter_c* character, int32_t count, GameServer_c* server,
                                           int32_t level, const char* name, ServerItemArray_t* output) {
  m_pCharacter = character;
  m_pServer = server;
  m_iLevel = level;
  const rpgItemClass_t* record = count != 0 ? ItemTableFind(name) : nullptr;
  rpgServerItem_c* item = record ? CreateServerItem(server, record, level, 0) : nullptr;
  if (item && output) output->Push(item);
  Reset();
}

// Appends the names to the array without clearing it first. Only the space separates: "a  b "
// gives "a" and "b", as the empty pieces between and after spaces are skipped.
void SplitGenerationList(const char* text, GrowArray_T<String64_c, 16>* names) {
  if (!text || !names) return;
  while (*text) {
    const char* end = std::strchr(text, ' ');
    const size_t length = end ? static_cast<size_t>(end - text) : std::strlen(text);
    if (length > 0) {
      char name[64] = {};
      // At most 63 characters are copied into the zeroed buffer, so the text is always terminated.
      std::memcpy(name, text, length < sizeof(name) - 1 ? length : sizeof(name) - 1);
      names->Push(String64_c(name));
    }
    if (!end) break;
    text = end + 1;
  }
}

void ItemGeneratorStart() {
  // Any earlier generator goes first, which also removes its state entry, so starting again
  // replaces it.
  delete g_pGenerator;
  g_pGenerator = new rpgItemGenerate_c;
  // The script defines the global functions that GenerateItem later calls by name.
  g_pGenerator->RunFile("item_generation.lua");
}

void ItemGeneratorStop() {
  delete g_pGenerator;
  g_pGenerator = nullptr;
}

// Null before the start and after the stop, so callers test the result, as the ground item
// functions do.
rpgItemGenerate_c* ItemGenerator() { return g_pGenerator; }
