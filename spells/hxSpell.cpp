// hxSpell.cpp -- the client spell table, the base spell type's showing of a cast, and the spell
// links the table fills.
#include "spells/hxSpell.h"

#include <cstring>

#include "HXParticles/SceneFx.h"
#include "characters/NPC.h"
#include "core/MathUtil.h"
#include "core/Serialize.h"
#include "rpg/RpgSpellLinks.h"
#include "rpg/SpellPages.h"
#include "rpg/rpgCharacter.h"
#include "spells/CharacterPasses.h"
#include "spells/hxCast.h"

namespace {
// The 284 slots, page after page; each page entry points at its page's first slot.
hxSpell_c* g_apSlots[kSpellCountAll] = {};
// The entries point into g_apSlots, so a spell filed through a page is also seen by the loops over
// all slots.
hxSpell_c** g_appPages[kSpellPageCount] = {};

// Set up before any module starts, so that a lookup made during start-up finds the pages.
const bool g_bPagesReady = (SpellTableInitPages(), true);

// At most this many names of an effect list play.
constexpr int32_t kPlayedEffects = 5;

// Spawns the first five names of the list attached to the object, for the seconds.
void PlayEffects(const rpgSpellInfo_c& info, int32_t list, SceneObject_c* object, double seconds,
                 SceneObject_c* reference) {
  if (!object) return;
  const auto& names = info.m_Record.m_aEffects[list];
  // A list of seven names plays its first five; a shorter list plays whole.
  const int32_t count = names.Count() < kPlayedEffects ? names.Count() : kPlayedEffects;
  for (int32_t i = 0; i < count; ++i) SceneFxNewAttached(names[i].Get(), object, seconds, reference, 0);
}
}  // namespace

// Making an empty record for null lets the other methods use m_pInfo without a test.
hxSpell_c::hxSpell_c(rpgSpellInfo_c* info) : m_pInfo(info ? info : new rpgSpellInfo_c) {}

// The information is deleted here, so it must come from new and must not be shared between two
// spells.
hxSpell_c::~hxSpell_c() { delete m_pInfo; }

void hxSpell_c::Apply(hxCast_c* cast, NPC_c* target, const D3DXVECTOR4& point) {
  // Both calls are virtual, so a spell that overrides only one kind of effect keeps this order.
  PlayCastEffects(cast);
  PlayTouchEffects(cast, target);
}

hxAttachedCast_c* hxSpell_c::CreateAttachedCast(hxCast_c* cast, NPC_c* character) {
  // The plain effect takes only the cast; the character is there for overrides. It is not added to
  // a world here.
  return new hxAttachedCast_c(cast);
}

void hxSpell_c::PlayBuffEffects(SceneObject_c* object, double seconds, SceneObject_c* reference) {
  PlayEffects(*m_pInfo, SPELL_EFFECTS_BUFF, object, seconds, reference);
}

void hxSpell_c::PlayCastEffects(hxCast_c* cast) {
  // A missing cast becomes a missing object, which PlayEffects answers by playing nothing.
  PlayEffects(*m_pInfo, SPELL_EFFECTS_CAST, cast ? cast->m_pCaster : nullptr, 0.0, nullptr);
}

void hxSpell_c::PlayTouchEffects(hxCast_c* cast, SceneObject_c* target) {
  PlayEffects(*m_pInfo, SPELL_EFFECTS_TOUCH, target, 0.0, nullptr);
}

void SpellTableInitPages() {
  // Only the page pointers are written, so running this again keeps the spells already in the
  // slots.
  for (int32_t page = 0; page < kSpellPageCount; ++page) g_appPages[page] = g_apSlots + SpellPageFirst(page);
}

hxSpell_c* SpellTableGet(int32_t page, int32_t index) {
  // The place is checked first, since an index past the end of its page would land in the next
  // page's slots.
  return SpellPlaceValid(page, index) ? g_appPages[page][index] : nullptr;
}

bool SpellTableRegister(hxSpell_c* spell) {
  const int32_t page = spell->m_pInfo->m_iPage, index = spell->m_pInfo->m_iIndex;
  // The first spell on a place keeps it. On false the table holds no pointer to the refused spell,
  // so it stays with the caller.
  if (!SpellPlaceValid(page, index) || g_appPages[page][index]) return false;
  g_appPages[page][index] = spell;
  return true;
}

void SpellTableFill(hxSpell_c* value) {
  // The loop takes references so that the slots themselves change. A value other than null leaves
  // every place taken for SpellTableRegister.
  for (hxSpell_c*& slot : g_apSlots) slot = value;
}

const rpgSpellInfo_c* SpellGetInfo(int32_t page, int32_t index) {
  const hxSpell_c* spell = SpellTableGet(page, index);
  return spell ? spell->m_pInfo : nullptr;
}

hxSpell_c* SpellFindByName(const char* name) {
  if (!name) return nullptr;
  String256_c lowered(name);
  // Only the argument is lowered, so "FireBall" finds a spell stored as "fireball", while a stored
  // name with capitals is not found.
  lowered.ToLower();
  for (hxSpell_c* spell : g_apSlots)
    if (spell && std::strcmp(spell->m_pInfo->m_szName.Get(), lowered.Get()) == 0) return spell;
  return nullptr;
}

bool SerializeSpellRef(hxSpell_c*& spell, Serializeable_c& stream) {
  // These values stand for no spell and are what is written when the pointer is null.
  int32_t page = -1, index = -1;
  if (!stream.IsReading() && spell) {
    page = spell->m_pInfo->m_iPage;
    index = spell->m_pInfo->m_iIndex;
  }
  const bool transferred = stream.TransferValue(page) && stream.TransferValue(index);
  if (!stream.IsReading()) return transferred;
  // The old pointer is cleared before the results are looked at, so a failed read cannot leave it
  // behind.
  spell = nullptr;
  if (!transferred) return false;
  // Either value at -1 means no spell and is no error, so page 3 with index -1 also reads as none.
  if (page == -1 || index == -1) return true;
  spell = SpellTableGet(page, index);
  // Page 16 with index 0 lies outside the sixteen pages, finds nothing and puts the stream in
  // error.
  if (!spell) stream.SetError();
  return spell != nullptr;
}

void RpgSpellLinksInstall() {
  // The getter goes in first and the link below calls SpellInfoGet rather than SpellGetInfo, so a
  // getter installed later serves this link too.
  SpellInfoInstallGetter(SpellGetInfo);
  g_RpgSpellLinks.m_pfnFind = SpellInfoGet;
  // This and the other lambdas use their pointers untested, so callers must pass a spell or
  // character that exists.
  g_RpgSpellLinks.m_pfnFlags = [](const rpgSpellInfo_c* info) { return info->m_uFlags; };
  g_RpgSpellLinks.m_pfnPlace = [](const rpgSpellInfo_c* info, int32_t* page, int32_t* index) {
    *page = info->m_iPage;
    *index = info->m_iIndex;
  };
  g_RpgSpellLinks.m_pfnManaCost = [](const rpgSpellInfo_c* info, float level, int32_t timeOfDay) {
    return info->GetManaCost(level, timeOfDay);
  };
  g_RpgSpellLinks.m_pfnDelay = [](const rpgSpellInfo_c* info, float level) {
    return info->m_Record.GetDelay(level);
  };
  g_RpgSpellLinks.m_pfnCanLearn = [](const rpgSpellInfo_c* info, const rpgCharacterInfo_c* character) {
    return info->CanLearn(character);
  };
  g_RpgSpellLinks.m_pfnAccessLevel = [](const rpgSpellInfo_c* info) { return info->m_Record.m_iAccessLevel; };
  g_RpgSpellLinks.m_pfnFindByName = SpellInfoFindByName;
  g_RpgSpellLinks.m_pfnDie = [](rpgCharacter_c* victim) { victim->Die(); };
  g_RpgSpellLinks.m_pfnReissueAttachedCasts = [](rpgCharacter_c* character) {
    character->ReissueAttachedCasts();
  };
  g_RpgSpellLinks.m_pfnCharacterPass = CharacterRecalcPass;
  g_RpgSpellLinks.m_pfnAttackDamageRange = CharacterAttackDamageRange;
  g_RpgSpellLinks.m_pfnCanLearnSpell = [](rpgCharacter_c* character, int32_t page, int32_t index) {
    return character->CanLearnSpell(page, index);
  };
}
