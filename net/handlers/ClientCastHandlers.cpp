// ClientCastHandlers.cpp -- the client's handlers of casts and spell data: a cast the server
// resolved, shown by its mode; the hit sound of a weapon's cast damage; the selected spell; the
// spell book's levels, memorised spells and points; memorised spells and the spell belt.
//
// A spell is named by its page and index; a place outside the spell table (and -1) is no spell.
// Characters are found in the client's character table; a missing one is a log line and nothing
// else.
#include <algorithm>
#include <cmath>

#include "characters/CharacterClasses.h"
#include "characters/RandomChance.h"
#include "collision/BoundingVolumes.h"
#include "core/CurrentWorld.h"
#include "core/RandomGenerator.h"
#include "characters/ObjectIdTables.h"
#include "gameui/GameWindows.h"
#include "gameui/PlayScreen.h"
#include "gameui/PlayerQuickSlots.h"
#include "net/GameNetSpellMessages.h"
#include "net/ModuleGameNet.h"
#include "net/NetLog.h"
#include "net/handlers/ClientCharacters.h"
#include "net/handlers/ClientHandler.h"
#include "net/handlers/ClientMessageHandlers.h"
#include "rpg/rpgCharacterInfo.h"
#include "rpg/rpgItemTable.h"
#include "scene/SceneSound.h"
#include "scene/SceneSpotlitObject.h"
#include "spells/hxCast.h"
#include "spells/hxSpell.h"

namespace {
D3DXVECTOR4 Point(const float (&v)[3]) { return D3DXVECTOR4(v[0], v[1], v[2], 1.0f); }

// The page of weapon casts, whose damage may sound its item class's hit sound.
constexpr int32_t kWeaponSpellPage = 5;

// The server filed the effect of a cast it announces as attached under its next id, and the
// client's attached effects take their ids by counting in step with it. Where the client makes no
// effect of such a cast (its caster or victim unknown here, no spell, or a spell that makes none)
// the count goes on all the same, so that the later effects keep the server's ids.
void PassAttachedCastId() { ObjectIdNext(OBJECT_IDS_ATTACHED_CASTS); }

// The client's sound random state, off the generator list.
RandomGenerator_c g_SoundRandom(0);

// The centre of the victim's bounds, or the cast position for a victim without them.
D3DXVECTOR4 EffectPoint(NPC_c* victim, const D3DXVECTOR4& castPosition) {
  if (!victim || !victim->m_pBox || victim->m_pBox->max.x < victim->m_pBox->min.x) return castPosition;
  const D3DXVECTOR4 centre = (victim->m_pBox->min + victim->m_pBox->max) * 0.5f;
  return D3DXVECTOR4(centre.x, centre.y, centre.z, 1.0f);
}

// The character's spell book, which it has from the server's first change of it on; null without
// role-playing data.
rpgSpellBook_c* BookOf(NPC_c* character) {
  rpgCharacterInfo_c* rpg = ClientCharacterRpg(character);
  if (!rpg) return nullptr;
  rpg->m_bHasSpellBook = 1;
  return &rpg->m_SpellBook;
}

class ClientMessage_NET_MSG_CAST_CREATE_c : public ClientHandler_c<NetMsgCastCreate_t> {
 public:
  ClientMessage_NET_MSG_CAST_CREATE_c() : ClientHandler_c(NET_MSG_CAST_CREATE) {}
  void Run(NetMsgCastCreate_t& r) override {
    NPC_c* caster = ClientFindCharacter(r.m_iCaster);
    if (!caster && r.m_iCaster != -1) {
      NetLogHandlerPrintf(this, "npc not found");
      if (r.m_iMode == 2) PassAttachedCastId();
      return;
    }
    auto* cast = new hxCast_c(r.m_bManagedElsewhere != 0);
    CastSetSpell(cast, caster, SpellTableGet(r.m_iPage, r.m_iIndex), r.m_iLast);
    cast->m_fFirst = r.m_fFirst;
    cast->m_fSecond = r.m_fSecond;
    cast->m_Point = Point(r.m_afPoint);
    cast->m_iFirst = r.m_iFirstSetting;
    cast->m_iSecond = r.m_iSecondSetting;
    NPC_c* victim = ClientFindCharacter(r.m_iVictim);
    if (rpgCharacterInfo_c* rpg = ClientCharacterRpg(caster)) {
      // Health and mana run 0..1000000 (the replicated range); a value that is not a number is
      // not taken.
      if (rpg->m_fHealth > 0.0f && !std::isnan(r.m_fCasterHealth))
        rpg->m_fHealth = std::clamp(r.m_fCasterHealth, 0.0f, 1000000.0f);
      if (!std::isnan(r.m_fCasterMana)) rpg->m_fMana = std::clamp(r.m_fCasterMana, 0.0f, 1000000.0f);
    }
    hxSpell_c* spell = cast->m_pSpell;
    NetLogHandlerPrintf(this, "casting %s by %i, victim %i", spell ? spell->m_pInfo->m_szName.Get() : "",
                        r.m_iCaster, victim ? NPC_c::IdOf(victim) : -1);
    const D3DXVECTOR4 targetPoint = Point(r.m_afCastPosition);
    switch (r.m_iMode) {
      case 0:
      case 3: {
        // Only a cast of the caster's own starts its delay there: a trap has no caster, and a cast
        // another produced (its parent set) was never the caster's.
        if (caster && cast->m_iFirst == -1) {
          if (rpgCharacterInfo_c* rpg = ClientCharacterRpg(caster); rpg && spell)
            rpg->SetSpellDelay(spell->m_pInfo->m_iIndex, spell->m_pInfo->m_iPage, cast->m_fSecond,
                               cast->m_fSecond);
          caster->StartCast(cast, victim, targetPoint);
        }
        if (spell) spell->Apply(cast, victim, EffectPoint(victim, targetPoint));
        if (spell && r.m_iMode == 3) spell->ApplyAtPoint(cast, victim, EffectPoint(victim, targetPoint));
        break;
      }
      case 1:
        if (victim) victim->OnCastReceived(cast);
        if (spell) spell->ApplyToVictim(victim, cast);
        break;
      case 2: {
        if (victim) victim->OnBuffReceived(cast);
        // The buff filed itself under the attached-cast table's next id; the world holds it from now
        // on (one that no world took goes at once).
        hxAttachedCast_c* buff = victim ? CastAttachBuff(cast, victim) : nullptr;
        if (!buff) {
          PassAttachedCastId();
          break;
        }
        WorldAddObject(buff);
        if (!buff->IsLinked()) buff->Release();
        break;
      }
      default:
        break;
    }
    cast->Release();
  }
};

class ClientMessage_NET_MSG_CAST_DAMAGE_DONE_c : public ClientHandler_c<NetMsgCastDamageDone_t> {
 public:
  ClientMessage_NET_MSG_CAST_DAMAGE_DONE_c() : ClientHandler_c(NET_MSG_CAST_DAMAGE_DONE) {}
  void Run(NetMsgCastDamageDone_t& r) override {
    NPC_c* character = ClientFindCharacter(r.m_iCharacter);
    if (!character && r.m_iCharacter != -1) {
      NetLogHandlerPrintf(this, "npc not found");
      return;
    }
    if (r.m_iPage != kWeaponSpellPage) return;
    const rpgItemClass_t* itemClass = rpgItemClassFind(r.m_szFirstClass);
    if (!itemClass) return;
    const uint32_t draw = g_SoundRandom.Next();
    // A class without hit sounds picks none.
    const int32_t sounds =
        itemClass->m_iHitSounds < 0 ? 0 : std::min(itemClass->m_iHitSounds, kItemHitSounds);
    if (sounds == 0) return;
    const char* name = itemClass->m_aszHitSounds[(draw >> 8) % static_cast<uint32_t>(sounds)].Get();
    if (!RandomChance(g_SoundRandom, itemClass->m_fHitSoundChance)) return;
    SceneSound_c* sound = SceneSoundCreateByName(name);
    if (!sound) return;
    WorldAddObject(sound);
    if (!sound->IsLinked()) {
      sound->Release();
      return;
    }
    // A character that is not a scene object of its own yet hears it at its place.
    if (auto* object = dynamic_cast<SceneSpotlitObject_c*>(character)) {
      // It rides on the character from where the character stands now.
      D3DXMATRIX place;
      D3DXMatrixTranslation(&place, object->GetTransform()._41, object->GetTransform()._42,
                            object->GetTransform()._43);
      sound->SetTransform(place);
      WorldUpdateObject(sound);
      sound->AttachTo(object);
    } else if (character) {
      D3DXMATRIX place;
      D3DXMatrixTranslation(&place, character->m_afPosition[0], character->m_afPosition[1],
                            character->m_afPosition[2]);
      sound->SetTransform(place);
      WorldUpdateObject(sound);
    }
    sound->SetAutoDelete(true);
    sound->Play();
  }
};

class ClientMessage_NET_MSG_SELECT_SPELL_c : public ClientHandler_c<NetMsgSpellFlag_t> {
 public:
  ClientMessage_NET_MSG_SELECT_SPELL_c() : ClientHandler_c(NET_MSG_SELECT_SPELL) {}
  void Run(NetMsgSpellFlag_t& r) override {
    NPC_c* character = ClientFindCharacter(r.m_iCharacter);
    if (!character) {
      NetLogHandlerPrintf(this, "no such character");
      return;
    }
    SpellSwitch(character, r.m_iPage, r.m_iIndex, r.m_bFlag);
    SetSpell(character, r.m_iPage, r.m_iIndex, r.m_bFlag);
  }
};

class ClientMessage_NET_MSG_SPELLBOOK_CHANGE_c : public ClientHandler_c<NetMsgSpellbookChange_t> {
 public:
  ClientMessage_NET_MSG_SPELLBOOK_CHANGE_c() : ClientHandler_c(NET_MSG_SPELLBOOK_CHANGE) {}
  void Run(NetMsgSpellbookChange_t& r) override {
    NPC_c* character = ClientFindCharacter(r.m_iCharacter);
    if (!character) {
      NetLogHandlerPrintf(this, "no such character");
      return;
    }
    rpgSpellBook_c* book = BookOf(character);
    if (!book) return;
    const float before = book->Level(r.m_iPage, r.m_iIndex);
    if (!book->Change(r.m_iPage, r.m_iIndex, static_cast<float>(r.m_iValue))) return;
    // A member's belt takes a spell learned and lets go of one forgotten.
    if (auto* player = dynamic_cast<Player_c*>(character))
      QuickSlotsSpellChanged(player, r.m_iPage, r.m_iIndex, book->Level(r.m_iPage, r.m_iIndex) > before);
  }
};

class ClientMessage_NET_MSG_SPELLBOOK_MEMORIZE_c : public ClientHandler_c<NetMsgSpellFlag_t> {
 public:
  ClientMessage_NET_MSG_SPELLBOOK_MEMORIZE_c() : ClientHandler_c(NET_MSG_SPELLBOOK_MEMORIZE) {}
  void Run(NetMsgSpellFlag_t& r) override {
    NPC_c* character = ClientFindCharacter(r.m_iCharacter);
    if (!character) {
      NetLogHandlerPrintf(this, "no such character");
      return;
    }
    if (rpgSpellBook_c* book = BookOf(character)) book->Memorize(r.m_iPage, r.m_iIndex, r.m_bFlag);
  }
};

class ClientMessage_NET_MSG_SPELLBOOK_SKILLSPELLPERK_POINTS_c
    : public ClientHandler_c<NetMsgSpellbookPoints_t> {
 public:
  ClientMessage_NET_MSG_SPELLBOOK_SKILLSPELLPERK_POINTS_c()
      : ClientHandler_c(NET_MSG_SPELLBOOK_SKILLSPELLPERK_POINTS) {}
  void Run(NetMsgSpellbookPoints_t& r) override {
    NPC_c* character = ClientFindCharacter(r.m_iCharacter);
    if (!character) {
      NetLogHandlerPrintf(this, "no such character");
      return;
    }
    rpgSpellBook_c* book = BookOf(character);
    int32_t* points = book ? book->FindPoints(r.m_iKind) : nullptr;
    if (!points) return;
    if (auto* player = dynamic_cast<Player_c*>(character)) {
      const UIPlayScreen_c* screen = GetPlayScreen();
      player->NoteSpellBookPoints(r.m_iKind, r.m_iCount, *points, screen && screen->m_iWindowState == PLAYSCREEN_BOOK);
    }
    *points = r.m_iCount;
  }
};

class ClientMessage_NET_MSG_SPELL_MEMORIZE_c : public ClientHandler_c<NetMsgSpellFlag_t> {
 public:
  ClientMessage_NET_MSG_SPELL_MEMORIZE_c() : ClientHandler_c(NET_MSG_SPELL_MEMORIZE) {}
  void Run(NetMsgSpellFlag_t& r) override {
    NPC_c* character = ClientFindCharacter(r.m_iCharacter);
    if (!character) {
      NetLogHandlerPrintf(this, "unknown character id");
      return;
    }
    rpgCharacterInfo_c* rpg = ClientCharacterRpg(character);
    // Page and index are tested before the book is read.
    hxSpell_c* spell = SpellTableGet(r.m_iPage, r.m_iIndex);
    if (spell && rpg && rpg->m_bHasSpellBook && rpg->m_SpellBook.Level(r.m_iPage, r.m_iIndex) == 0.0f)
      spell->OnMemorize(character, r.m_bFlag);
    if (dynamic_cast<Player_c*>(character)) UISpellBookRefresh();
    if (rpg && SpellBookHolds(r.m_iPage, r.m_iIndex)) rpg->MemorizeSpell(r.m_iPage, r.m_iIndex, r.m_bFlag);
  }
};

class ClientMessage_NET_MSG_SPELL_COMBO_SET_c : public ClientHandler_c<NetMsgSpellComboSet_t> {
 public:
  ClientMessage_NET_MSG_SPELL_COMBO_SET_c() : ClientHandler_c(NET_MSG_SPELL_COMBO_SET) {}
  void Run(NetMsgSpellComboSet_t& r) override {
    Player_c* player = ClientFindPlayer(r.m_iCharacter);
    if (!player || !ClientCharacterRpg(player)) return;
    if (!ApplyQuickSlot(player, r.m_iSlot, QuickSlot_t{r.m_iPage, r.m_iIndex, r.m_iThird, r.m_iFourth}))
      NetLogHandlerPrintf(this, "quick slot %i refused", r.m_iSlot);
    if (UIPlayScreen_c* screen = GetPlayScreen()) screen->UpdateSpellCombo(player, r.m_iPage, r.m_iIndex);
  }
};
}  // namespace

RandomGenerator_c& ClientSoundRandom() { return g_SoundRandom; }

void ClientRegisterCastHandlers() {
  ClientMessage_c* const handlers[] = {
      new ClientMessage_NET_MSG_CAST_CREATE_c,
      new ClientMessage_NET_MSG_CAST_DAMAGE_DONE_c,
      new ClientMessage_NET_MSG_SELECT_SPELL_c,
      new ClientMessage_NET_MSG_SPELLBOOK_CHANGE_c,
      new ClientMessage_NET_MSG_SPELLBOOK_MEMORIZE_c,
      new ClientMessage_NET_MSG_SPELLBOOK_SKILLSPELLPERK_POINTS_c,
      new ClientMessage_NET_MSG_SPELL_MEMORIZE_c,
      new ClientMessage_NET_MSG_SPELL_COMBO_SET_c,
  };
  for (ClientMessage_c* handler : handlers) GameNetRegisterClientMessage(handler);
}
