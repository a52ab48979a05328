// ServerSpellHandlers.cpp -- the game server's handlers of the spell, cast, projectile and effect
// messages: cast requests, spell selection, memorising and combinations, the events of the
// projectiles a client simulates, effects and camera shakes a client spreads, and the game effects
// of a map.
//
// A client acts only for the characters it owns and only for the projectiles it manages; spell
// pages, indices and belt slots from a packet are checked before they index anything. A client's
// raise or lowering of a spell is the rules' to allow (rpgCharacter_c::MemorizeSpell).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

#include "net/GameNetSpellMessages.h"
#include "net/GameServer.h"
#include "net/ModuleGameNet.h"
#include "net/handlers/ServerHandler.h"
#include "net/handlers/ServerMessageHandlers.h"
#include "objects/ServerWorld.h"
#include "objects/rpgGameEffect.h"
#include "rpg/rpgCharacter.h"
#include "rpg/rpgServerItem.h"
#include "rpg/SpellPages.h"
#include "spells/ServerSpellTable.h"

namespace {
D3DXVECTOR4 Point(const float (&v)[3]) { return D3DXVECTOR4(v[0], v[1], v[2], 1.0f); }

bool Finite(const float (&v)[3]) {
  return std::all_of(std::begin(v), std::end(v), [](float f) { return std::isfinite(f); });
}

bool IsOrigin(const float (&v)[3]) { return v[0] == 0.0f && v[1] == 0.0f && v[2] == 0.0f; }

class ServerMessage_NET_MSG_REQUEST_CAST_c : public ServerHandler_c<NetMsgRequestCast_t> {
 public:
  ServerMessage_NET_MSG_REQUEST_CAST_c() : ServerHandler_c(NET_MSG_REQUEST_CAST) {}
  void Run(NetMsgRequestCast_t& r, int32_t slot, GameServer_c* server) override {
    rpgCharacter_c* caster = FindRpgCharacter(server, r.m_iCaster);
    if (!caster) {
      NetLogHandlerPrintf(this, "npc not found");
      return;
    }
    if (caster->GetOwner() != slot) {
      NetLogHandlerPrintf(this, "character doesn't belong to this client, so cast is ignored");
      return;
    }
    if (!IsWorldInGame(server, caster->GetWorld())) {
      NetLogHandlerPrintf(this, "server isn't in game, cast ignored");
      return;
    }
    if (!Finite(r.m_afFirst) || !Finite(r.m_afSecond)) {
      NetLogHandlerPrintf(this, "cast point isn't finite, cast ignored");
      return;
    }
    rpgCharacter_c* target =
        r.m_iTarget == -1
            ? nullptr
            : dynamic_cast<rpgCharacter_c*>(server->FindCharacter(static_cast<uint32_t>(r.m_iTarget)));
    // A spell asked for at a character that is not there (gone since the client asked), or at no
    // character and no point, is dropped without a word; one asked for at a point of the ground
    // (a summoning between the caster and its enemy) goes on to the cast's own checks, as the
    // client's cast start asks a target or a point other than the origin.
    if (r.m_iPage != 0 && r.m_iIndex != 0 && !target && (r.m_iTarget != -1 || IsOrigin(r.m_afSecond))) return;
    const D3DXVECTOR4 first = Point(r.m_afFirst), second = Point(r.m_afSecond);
    // The server's own behaviour of the place: none for a page or an index outside the table or
    // an empty place.
    rpgSpell_c* spell = ServerSpellGet(r.m_iPage, r.m_iIndex);
    // A forced cast (instant with the second flag: level 1 without book, mana or delay) is for the
    // characters whose AI the client runs, the creatures it simulates; a party character casts
    // what its book holds and pays for it.
    if (r.m_bInstant && r.m_bSecond && caster->IsPartyCharacter()) {
      NetLogHandlerPrintf(this, "forced cast of a party character, cast ignored");
      return;
    }
    if (r.m_bInstant)
      caster->CastSpell(spell, target, r.m_bSecond != 0, first, second);
    else
      caster->BeginCast(spell, target, first, second);
  }
};

class ServerMessage_NET_MSG_SELECT_SPELL_c : public ServerHandler_c<NetMsgSpellFlag_t> {
 public:
  ServerMessage_NET_MSG_SELECT_SPELL_c() : ServerHandler_c(NET_MSG_SELECT_SPELL) {}
  void Run(NetMsgSpellFlag_t& r, int32_t slot, GameServer_c* server) override {
    rpgCharacter_c* character = FindOwnedCharacterInGame(server, slot, r.m_iCharacter);
    if (!character) {
      NetLogHandlerPrintf(this, "character not found");
      return;
    }
    // A clear flag selects none; so does a place outside the pages.
    character->SelectAttackSpell(r.m_bFlag ? r.m_iPage : -1, r.m_bFlag ? r.m_iIndex : -1);
    SendFullReplicate(server, character, kGameClientAnyState);
  }
};

class ServerMessage_NET_MSG_SPELL_MEMORIZE_c : public ServerHandler_c<NetMsgSpellFlag_t> {
 public:
  ServerMessage_NET_MSG_SPELL_MEMORIZE_c() : ServerHandler_c(NET_MSG_SPELL_MEMORIZE) {}
  void Run(NetMsgSpellFlag_t& r, int32_t slot, GameServer_c* server) override {
    rpgCharacter_c* character = this->FindOwnedCharacter(server, slot, r.m_iCharacter);
    if (!character) return;
    if (!SpellPlaceValid(r.m_iPage, r.m_iIndex)) {
      NetLogHandlerPrintf(this, "no spell at page %i index %i", r.m_iPage, r.m_iIndex);
      return;
    }
    // A raise the rules refuse (no point, not learnable) or a lowering of a level never learned
    // changes nothing and is not told.
    const bool raise = r.m_bFlag != 0;
    if (!character->MemorizeSpell(r.m_iPage, r.m_iIndex, raise)) {
      NetLogHandlerPrintf(this, "spell at page %i index %i can't be %s", r.m_iPage, r.m_iIndex,
                          raise ? "raised" : "lowered");
      return;
    }
    r.m_bFlag = raise ? 1 : 0;
    SendFullReplicate(server, character, GAME_CLIENT_IN_GAME);
    server->SendMessageToAll(&r, GAME_CLIENT_IN_GAME, character->GetWorld(), -1);
  }
};

class ServerMessage_NET_MSG_SPELL_COMBO_SET_c : public ServerHandler_c<NetMsgSpellComboSet_t> {
 public:
  ServerMessage_NET_MSG_SPELL_COMBO_SET_c() : ServerHandler_c(NET_MSG_SPELL_COMBO_SET) {}
  void Run(NetMsgSpellComboSet_t& r, int32_t slot, GameServer_c* server) override {
    rpgCharacter_c* character = this->FindOwnedCharacter(server, slot, r.m_iCharacter);
    if (!character) return;
    // The kinds: -1 and 1 the weapon attack, 0 a spell, 2 to 4 an item of the character's.
    const int32_t kind = r.m_iFourth;
    if (kind < -1 || kind > 4) {
      NetLogHandlerPrintf(this, "unknown belt kind %i", kind);
      return;
    }
    if (r.m_iSlot == 0 && (kind == -1 || kind == 2 || kind == 3)) {
      NetLogHandlerPrintf(this, "belt slot 0 takes no kind %i", kind);
      return;
    }
    if (kind <= 1 && !SpellPlaceValid(r.m_iPage, r.m_iIndex)) {
      NetLogHandlerPrintf(this, "no spell at page %i index %i", r.m_iPage, r.m_iIndex);
      return;
    }
    if (kind >= 2) {
      const auto* item =
          static_cast<rpgServerItem_c*>(FindById(server->m_Items, static_cast<uint32_t>(r.m_iThird)));
      if (!item || character->FindInventorySlot(item) < 0) {
        NetLogHandlerPrintf(this, "unknown item id");
        return;
      }
    }
    const int32_t entry[kSpellBeltValues] = {r.m_iPage, r.m_iIndex, r.m_iThird, r.m_iFourth};
    if (!character->SetSpellComboSlot(r.m_iSlot, entry)) {
      NetLogHandlerPrintf(this, "no belt slot %i", r.m_iSlot);
      return;
    }
    server->SendMessageToAll(&r, GAME_CLIENT_IN_GAME, character->GetWorld(), -1);
  }
};

// The projectile messages: the projectile must exist, be managed by the sender and fly in a world
// in game; then the record goes to the world's playing clients where the message is relayed, and
// the projectile acts.
template <typename Record_t>
class ProjectileHandler_c : public ServerHandler_c<Record_t> {
 public:
  ProjectileHandler_c(int32_t id, const char* notInGame, bool relay)
      : ServerHandler_c<Record_t>(id), m_pNotInGame(notInGame), m_bRelay(relay) {}
  void Run(Record_t& r, int32_t slot, GameServer_c* server) override {
    GameServerProjectile_i* projectile =
        FindById(server->m_Projectiles, static_cast<uint32_t>(r.m_iProjectile));
    if (!projectile) {
      NetLogHandlerPrintf(this, "unknown projectile id");
      return;
    }
    if (projectile->GetManager() != slot) {
      NetLogHandlerPrintf(this, "projectile isn't managed by this client");
      return;
    }
    if (!this->IsWorldInGame(server, projectile->GetWorld())) {
      NetLogHandlerPrintf(this, "%s", m_pNotInGame);
      return;
    }
    if (m_bRelay) server->SendMessageToAll(&r, GAME_CLIENT_PLAYING, projectile->GetWorld(), -1);
    Act(r, projectile, server);
  }

 protected:
  virtual void Act(Record_t& r, GameServerProjectile_i* projectile, GameServer_c* server) = 0;

 private:
  const char* m_pNotInGame;
  bool m_bRelay;
};

constexpr const char* kHitIgnored = "server isn't in game, hit ignored";

class ServerMessage_NET_MSG_PROJECTILE_HIT_c : public ProjectileHandler_c<NetMsgProjectileHit_t> {
 public:
  ServerMessage_NET_MSG_PROJECTILE_HIT_c() : ProjectileHandler_c(NET_MSG_PROJECTILE_HIT, kHitIgnored, true) {}
  void Act(NetMsgProjectileHit_t& r, GameServerProjectile_i* projectile, GameServer_c* server) override {
    projectile->OnHit(server->FindCharacter(static_cast<uint32_t>(r.m_iObject)), Point(r.m_afPosition));
  }
};

class ServerMessage_NET_MSG_PROJECTILE_DESTROY_c : public ProjectileHandler_c<NetMsgProjectileDestroy_t> {
 public:
  ServerMessage_NET_MSG_PROJECTILE_DESTROY_c()
      : ProjectileHandler_c(NET_MSG_PROJECTILE_DESTROY, "server isn't in game, destroy ignored", false) {}
  // Explode and vanish tell the clients themselves.
  void Act(NetMsgProjectileDestroy_t& r, GameServerProjectile_i* projectile, GameServer_c*) override {
    if (r.m_bExplode)
      projectile->Explode();
    else if (r.m_bVanish)
      projectile->Vanish();
  }
};

class ServerMessage_NET_MSG_PROJECTILE_FLYBY_c : public ProjectileHandler_c<NetMsgProjectileFlyBy_t> {
 public:
  ServerMessage_NET_MSG_PROJECTILE_FLYBY_c()
      : ProjectileHandler_c(NET_MSG_PROJECTILE_FLYBY, kHitIgnored, true) {}
  void Act(NetMsgProjectileFlyBy_t& r, GameServerProjectile_i* projectile, GameServer_c* server) override {
    projectile->OnFlyBy(server->FindCharacter(static_cast<uint32_t>(r.m_iObject)));
  }
};

class ServerMessage_NET_MSG_PROJECTILE_PRODUCECAST_c
    : public ProjectileHandler_c<NetMsgProjectileProduceCast_t> {
 public:
  ServerMessage_NET_MSG_PROJECTILE_PRODUCECAST_c()
      : ProjectileHandler_c(NET_MSG_PROJECTILE_PRODUCECAST, kHitIgnored, true) {}
  void Act(NetMsgProjectileProduceCast_t& r, GameServerProjectile_i* projectile,
           GameServer_c* server) override {
    projectile->ProduceCast(server->FindCharacter(static_cast<uint32_t>(r.m_iTarget)), Point(r.m_afPosition),
                            Point(r.m_afDirection), r.m_iValue);
  }
};

// An effect or a camera shake a playing client spreads for a character it owns: relayed to the
// clients of the character's world.
template <typename Record_t>
class SpreadHandler_c : public ServerHandler_c<Record_t> {
 public:
  SpreadHandler_c(int32_t id, const char* refusal) : ServerHandler_c<Record_t>(id), m_pRefusal(refusal) {}
  void Run(Record_t& r, int32_t slot, GameServer_c* server) override {
    if (!this->SenderHas(server, slot, GAME_CLIENT_IN_GAME)) {
      NetLogHandlerPrintf(this, "client %i (%s) isn't in game", slot,
                          server->GetClientRecord().m_szName.Get());
      return;
    }
    rpgCharacter_c* character = this->FindOwnedCharacterInGame(server, slot, FirstId(r));
    if (!character) {
      NetLogHandlerPrintf(this, "\t%s", m_pRefusal);
      return;
    }
    server->SendMessageToAll(&r, GAME_CLIENT_IN_GAME, character->GetWorld(), -1);
  }

 private:
  static int32_t FirstId(const NetMsgPlayEffect_t& r) { return r.m_iOwner; }
  static int32_t FirstId(const NetMsgCameraShake_t& r) { return r.m_iCharacter; }
  const char* m_pRefusal;
};

class ServerMessage_NET_MSG_GAME_EFFECT_SEED_c : public ServerHandler_c<NetMsgGameEffectSeed_t> {
 public:
  ServerMessage_NET_MSG_GAME_EFFECT_SEED_c() : ServerHandler_c(NET_MSG_GAME_EFFECT_SEED) {}
  void Run(NetMsgGameEffectSeed_t& r, int32_t, GameServer_c* server) override {
    server->m_GameEffects.m_uNextId = static_cast<uint32_t>(r.m_iNext);
  }
};

class ServerMessage_NET_MSG_GAME_EFFECT_CREATE_c : public ServerHandler_c<NetMsgGameEffectCreate_t> {
 public:
  ServerMessage_NET_MSG_GAME_EFFECT_CREATE_c() : ServerHandler_c(NET_MSG_GAME_EFFECT_CREATE) {}
  void Run(NetMsgGameEffectCreate_t& r, int32_t slot, GameServer_c* server) override {
    if (!server->IsClientLoggedIn(slot) || !server->GetClientWorld(slot)) return;
    auto& effects = server->m_GameEffects.m_Table;
    const uint32_t id = static_cast<uint32_t>(r.m_iEffect);
    // An id already filed keeps its effect, and a full table takes none.
    auto* entry = effects.FindSlot(id);
    if (!entry || (!entry->m_bEmpty && !entry->m_bDeleted)) {
      NetLogHandlerPrintf(this, "game effect id=%i refused", r.m_iEffect);
      return;
    }
    const int32_t worldIndex = server->GetGameClient().m_iWorld;
    auto* effect = new rpgGameEffect_c(r.m_iEffect, r.m_szEffectName, r.m_szTagName, worldIndex);
    effects.Insert(id, effect);
    // The table keeps the reference it was made with, the world's class list one of its own.
    if (auto* world = dynamic_cast<ServerWorld_c*>(server->GetWorld(worldIndex));
        world && effect->GetClass()) {
      effect->AddRef();
      world->AddObject(static_cast<ServerObject_c*>(effect));
    }
  }
};

class ServerMessage_NET_MSG_GAME_EFFECT_DESTROYED_c : public ServerHandler_c<NetMsgGameEffectDestroyed_t> {
 public:
  ServerMessage_NET_MSG_GAME_EFFECT_DESTROYED_c() : ServerHandler_c(NET_MSG_GAME_EFFECT_DESTROYED) {}
  void Run(NetMsgGameEffectDestroyed_t& r, int32_t slot, GameServer_c* server) override {
    // Only an effect of the sender's own world ends; it leaves the table as it goes.
    GameServerEffect_i* effect = FindById(server->m_GameEffects, static_cast<uint32_t>(r.m_iEffect));
    if (!effect) return;
    if (!server->IsClientLoggedIn(slot) || effect->GetWorld() != server->GetGameClient().m_iWorld) {
      NetLogHandlerPrintf(this, "game effect id=%i isn't on this client's world", r.m_iEffect);
      return;
    }
    ReleaseNetId(server->m_GameEffects, static_cast<uint32_t>(r.m_iEffect));
    effect->Finish();
    effect->Release();
  }
};
}  // namespace

void ServerRegisterSpellHandlers() {
  ServerMessage_c* const handlers[] = {
      new ServerMessage_NET_MSG_REQUEST_CAST_c,
      new ServerMessage_NET_MSG_SELECT_SPELL_c,
      new ServerMessage_NET_MSG_SPELL_MEMORIZE_c,
      new ServerMessage_NET_MSG_SPELL_COMBO_SET_c,
      new ServerMessage_NET_MSG_PROJECTILE_HIT_c,
      new ServerMessage_NET_MSG_PROJECTILE_DESTROY_c,
      new ServerMessage_NET_MSG_PROJECTILE_FLYBY_c,
      new ServerMessage_NET_MSG_PROJECTILE_PRODUCECAST_c,
      new SpreadHandler_c<NetMsgPlayEffect_t>(NET_MSG_PLAY_EFFECT, "=>client request to play effect ignored"),
      new SpreadHandler_c<NetMsgCameraShake_t>(NET_MSG_CAMERA_SHAKE,
                                               "=>client request to shake camera ignored"),
      new ServerMessage_NET_MSG_GAME_EFFECT_SEED_c,
      new ServerMessage_NET_MSG_GAME_EFFECT_CREATE_c,
      new ServerMessage_NET_MSG_GAME_EFFECT_DESTROYED_c,
  };
  for (ServerMessage_c* handler : handlers) GameNetRegisterServerMessage(handler);
}
