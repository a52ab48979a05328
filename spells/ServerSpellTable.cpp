// ServerSpellTable.cpp -- the server's spell behaviours by page and index.
#include "spells/ServerSpellTable.h"

#include <cstring>
#include <utility>

#include "core/CallbackAddOnce.h"
#include "core/CallbackLists.h"
#include "core/Serialize.h"
#include "core/Serializer.h"
#include "core/String.h"
#include "rpg/SpellPages.h"
#include "spells/SpellInfoAir.h"
#include "spells/SpellInfoBear.h"
#include "spells/SpellInfoCat.h"
#include "spells/SpellInfoClasses.h"
#include "spells/SpellInfoCrow.h"
#include "spells/SpellInfoEarth.h"
#include "spells/SpellInfoFighter.h"
#include "spells/SpellInfoFire.h"
#include "spells/SpellInfoPerk.h"
#include "spells/SpellInfoSkill.h"
#include "spells/SpellInfoSteampunk.h"
#include "spells/SpellInfoTel.h"
#include "spells/SpellInfoUnofficial.h"
#include "spells/SpellInfoVictor.h"
#include "spells/SpellInfoWater.h"
#include "spells/SpellInfoWeapon.h"
#include "spells/SpellInfoWolf.h"
#include "spells/SpellTables.h"
#include "spells/rpgSpell.h"
#include "spells/ServerSpellMembers.h"
#include "spells/rpgSpellInfo.h"

namespace {

// The server's order of the schools; the client's table registers weapon before victor.
const SpellInfoPage_t* const kServerSchools[] = {
    &kSpellInfoPageAir,   &kSpellInfoPageCat,        &kSpellInfoPageBear,   &kSpellInfoPageFighter,
    &kSpellInfoPagePerk,  &kSpellInfoPageWolf,       &kSpellInfoPageEarth,  &kSpellInfoPageFire,
    &kSpellInfoPageCrow,  &kSpellInfoPageSteampunk,  &kSpellInfoPageSkill,  &kSpellInfoPageTel,
    &kSpellInfoPageWater, &kSpellInfoPageUnofficial, &kSpellInfoPageVictor, &kSpellInfoPageWeapon,
};

// The 284 slots, page after page; each page's array starts at its first place.
rpgSpell_c* g_apSlots[kSpellCountAll] = {};

rpgSpell_c*& Slot(int32_t page, int32_t index) { return g_apSlots[SpellPageFirst(page) + index]; }

// The behaviours of the member tables by the place their information names; a second member of
// a place, or one of no place, is not kept.
void MakeMembers(rpgSpell_c* (&members)[kSpellCountAll]) {
  for (int32_t t = 0; t < kServerSpellMemberTableCount; ++t) {
    const ServerSpellMemberTable_t* table = kServerSpellMemberTables[t];
    for (int32_t row = 0; row < table->m_iCount; ++row) {
      rpgSpell_c* spell = table->m_pRows[row]();
      const int32_t page = spell->m_pInfo ? spell->m_pInfo->m_iPage : -1;
      const int32_t index = spell->m_pInfo ? spell->m_pInfo->m_iIndex : -1;
      if (!SpellPlaceValid(page, index) || members[SpellPageFirst(page) + index]) {
        delete spell;
        continue;
      }
      members[SpellPageFirst(page) + index] = spell;
    }
  }
}

// The spell of the school's row: its member behaviour, taken out of the members, or a plain one
// over the row's information.
rpgSpell_c* TakeBehaviour(rpgSpell_c* (&members)[kSpellCountAll], int32_t page, const SpellInfoRow_t& row) {
  if (SpellPlaceValid(page, row.m_iIndex)) {
    rpgSpell_c*& member = members[SpellPageFirst(page) + row.m_iIndex];
    if (member) return std::exchange(member, nullptr);
  }
  return new rpgSpell_c(row.m_pfnMake());
}

}  // namespace

int32_t SpellServerRegisterAll() {
  SpellInfoInstallGetter(ServerSpellGetInfo);
  ServerSpellTableDelete();
  int32_t filed = 0;
  rpgSpell_c* members[kSpellCountAll] = {};
  MakeMembers(members);
  for (const SpellInfoPage_t* school : kServerSchools) {
    for (int32_t row = 0; row < school->m_iCount; ++row) {
      rpgSpell_c* spell = TakeBehaviour(members, school->m_iPage, school->m_pRows[row]);
      const int32_t page = spell->m_pInfo->m_iPage;
      const int32_t index = spell->m_pInfo->m_iIndex;
      // A row whose information names no place, or a place already taken, has nowhere to live.
      if (!SpellPlaceValid(page, index) || Slot(page, index)) {
        delete spell;
        continue;
      }
      Slot(page, index) = spell;
      SerializerRegisterObject(spell);
      ++filed;
    }
  }
  // A member of a place no school lists has nowhere to live either.
  for (rpgSpell_c* unused : members) delete unused;
  CallbackAddOnce(g_FileReloadCallbacks, SpellServerReloadHook);
  return filed;
}

rpgSpell_c* ServerSpellGet(int32_t page, int32_t index) {
  return SpellPlaceValid(page, index) ? Slot(page, index) : nullptr;
}

const rpgSpellInfo_c* ServerSpellGetInfo(int32_t page, int32_t index) {
  const rpgSpell_c* spell = ServerSpellGet(page, index);
  return spell ? spell->m_pInfo : nullptr;
}

rpgSpell_c* ServerSpellFindByName(const char* name) {
  if (!name) return nullptr;
  String256_c lowered(name);
  lowered.ToLower();
  for (rpgSpell_c* spell : g_apSlots)
    if (spell && spell->m_pInfo && std::strcmp(spell->m_pInfo->m_szName.Get(), lowered.Get()) == 0)
      return spell;
  return nullptr;
}

bool SerializeServerSpellPointer(Serializeable_c& stream, rpgSpell_c*& spell) {
  int32_t page = -1;
  int32_t index = -1;
  if (!stream.IsReading() && spell && spell->m_pInfo) {
    page = spell->m_pInfo->m_iPage;
    index = spell->m_pInfo->m_iIndex;
  }
  const bool transferred = stream.TransferValue(page) && stream.TransferValue(index);
  if (!stream.IsReading()) return transferred;
  if (!transferred) {
    spell = nullptr;
    return false;
  }
  spell = ServerSpellGet(page, index);
  return spell || (page == -1 && index == -1);
}

void ServerSpellTableFill(rpgSpell_c* value) {
  for (rpgSpell_c*& slot : g_apSlots) slot = value;
}

void ServerSpellTableDelete() {
  g_FileReloadCallbacks.Unregister(SpellServerReloadHook);
  for (int32_t i = 0; i < kSpellCountAll; ++i) {
    rpgSpell_c* spell = g_apSlots[i];
    if (!spell) continue;
    // Every later slot that holds the same behaviour lets go of it first.
    for (int32_t j = i; j < kSpellCountAll; ++j)
      if (g_apSlots[j] == spell) g_apSlots[j] = nullptr;
    SerializerUnregisterObject(spell);
    delete spell;
  }
}

void SpellServerReloadHook(const char* fileName) {
  if (!fileName || std::strcmp(fileName, "spells.csv") != 0) return;
  // The shared reader still scans the bytes the file had when it was opened.
  if (!SpellTableReopen()) return;
  CsvReader_c* reader = SpellTableReader();
  for (rpgSpell_c* spell : g_apSlots)
    if (spell && spell->m_pInfo) spell->m_pInfo->m_Record.Load(reader);
}
