// ClientSpellHandlers.cpp -- the client's handlers of the attached-cast, projectile and game-effect
// messages: an attached cast destroyed, acting, entered, left; a projectile hitting, vanishing or
// exploding, flying by or producing its cast; a game effect spawned on the tagged objects. Objects
// are found by network id in the client's tables; a missing one is a log line and nothing else.
// The end of a game effect is sent to the server through the game client.
#include <cstring>

#include "HXParticles/SceneFx.h"
#include "characters/NPC.h"
#include "core/PointerArray.h"
#include "characters/ObjectIdTables.h"
#include "core/CurrentWorld.h"
#include "net/GameClient.h"
#include "net/GameNetSpellMessages.h"
#include "net/ModuleGameNet.h"
#include "net/NetLog.h"
#include "net/handlers/ClientCharacters.h"
#include "net/handlers/ClientHandler.h"
#include "net/handlers/ClientMessageHandlers.h"
#include "scene/SceneLightWorld.h"
#include "spells/hxSpell.h"

namespace {
// Widens a message's three floats to a vector with w = 1, so {2, 0, 5} becomes (2, 0, 5, 1). The
// projectile handlers pass their directions through it as well as their positions.
D3DXVECTOR4 Point(const float (&v)[3]) { return D3DXVECTOR4(v[0], v[1], v[2], 1.0f); }

// The attached cast of the record's first id, or null with the message's log line.
template <typename Record_t>
class AttachedCastHandler_c : public ClientHandler_c<Record_t> {
 public:
  using ClientHandler_c<Record_t>::ClientHandler_c;
  // Does the lookup once for the derived handlers, which supply only Act. A message for an unknown
  // id ends here, before any character is looked up.
  void Run(Record_t& r) override {
    // static_cast makes no run-time check: the type is right only because the table named here is
    // the attached casts' one. Change the table and the type together.
    auto* cast = static_cast<hxAttachedCast_c*>(
        ObjectIdFind(OBJECT_IDS_ATTACHED_CASTS, static_cast<uint32_t>(r.m_iCast)));
    if (!cast) {
      NetLogHandlerPrintf(this, "attached cast with id=%i not found", r.m_iCast);
      return;
    }
    Act(r, cast);
  }

 protected:
  // Run calls this after the lookup has succeeded, so an override may use cast without a null
  // test. Characters named in the record are not looked up by Run; each override does that and
  // decides what a null one means.
  virtual void Act(Record_t& r, hxAttachedCast_c* cast) = 0;
};

// Makes its own lookup instead of deriving from AttachedCastHandler_c, since the table key is
// needed again after the find, for a cast that is not linked.
class ClientMessage_NET_MSG_ATTACHED_CAST_DESTROY_c : public ClientHandler_c<NetMsgAttachedCastId_t> {
 public:
  ClientMessage_NET_MSG_ATTACHED_CAST_DESTROY_c() : ClientHandler_c(NET_MSG_ATTACHED_CAST_DESTROY) {}
  void Run(NetMsgAttachedCastId_t& r) override {
    // One unsigned key serves both the find and the unregister, so they cannot disagree. A
    // negative id wraps modulo 2^32: -1 is looked up as 4294967295.
    const uint32_t id = static_cast<uint32_t>(r.m_iCast);
    auto* cast = static_cast<hxAttachedCast_c*>(ObjectIdFind(OBJECT_IDS_ATTACHED_CASTS, id));
    if (!cast) {
      NetLogHandlerPrintf(this, "attached cast not found");
      return;
    }
    // A world object leaves its world, which ends its effect and lets go of it; its id leaves the
    // table as it goes. One that no world holds (nothing else keeps it) is taken out of the table.
    if (cast->IsLinked())
      WorldDeleteObject(cast);
    else
      ObjectIdUnregister(OBJECT_IDS_ATTACHED_CASTS, id);
  }
};

class ClientMessage_NET_MSG_ATTACHED_CAST_PERFORM_ACTION_c
    : public AttachedCastHandler_c<NetMsgAttachedCastAction_t> {
 public:
  ClientMessage_NET_MSG_ATTACHED_CAST_PERFORM_ACTION_c()
      : AttachedCastHandler_c(NET_MSG_ATTACHED_CAST_PERFORM_ACTION) {}
  void Act(NetMsgAttachedCastAction_t& r, hxAttachedCast_c* cast) override {
    // The acting character is passed on untested, so PerformAction has to accept null when
    // m_iObject names nobody the client knows.
    cast->PerformAction(ClientFindCharacter(r.m_iObject), Point(r.m_afPoint));
  }
};

class ClientMessage_NET_MSG_ATTACHEDCAST_ENTER_c
    : public AttachedCastHandler_c<NetMsgAttachedCastCharacter_t> {
 public:
  ClientMessage_NET_MSG_ATTACHEDCAST_ENTER_c() : AttachedCastHandler_c(NET_MSG_ATTACHEDCAST_ENTER) {}
  void Act(NetMsgAttachedCastCharacter_t& r, hxAttachedCast_c* cast) override {
    // Unlike the ATTACHED handler, this neither stops on a missing character nor touches the
    // character's record of spells; OnEnter receives whatever the lookup gave, null included.
    cast->OnEnter(ClientFindCharacter(r.m_iCharacter));
  }
};

// The attached cast's character, which must exist, records its spell, then the effect is told.
class ClientMessage_NET_MSG_ATTACHEDCAST_ATTACHED_c
    : public AttachedCastHandler_c<NetMsgAttachedCastCharacter_t> {
 public:
  ClientMessage_NET_MSG_ATTACHEDCAST_ATTACHED_c() : AttachedCastHandler_c(NET_MSG_ATTACHEDCAST_ATTACHED) {}
  void Act(NetMsgAttachedCastCharacter_t& r, hxAttachedCast_c* cast) override {
    NPC_c* character = ClientFindCharacter(r.m_iCharacter);
    // Leaves without a log line and skips both steps, so OnAttached is never told of a character
    // that has not recorded the spell.
    if (!character) return;
    character->AttachCast(cast->SpellKey());
    cast->OnAttached(character);
  }
};

class ClientMessage_NET_MSG_ATTACHEDCAST_DETTACHED_c
    : public AttachedCastHandler_c<NetMsgAttachedCastCharacter_t> {
 public:
  ClientMessage_NET_MSG_ATTACHEDCAST_DETTACHED_c() : AttachedCastHandler_c(NET_MSG_ATTACHEDCAST_DETTACHED) {}
  void Act(NetMsgAttachedCastCharacter_t& r, hxAttachedCast_c* cast) override {
    NPC_c* character = ClientFindCharacter(r.m_iCharacter);
    if (!character) return;
    // Mirrors the ATTACHED handler: the same SpellKey identifies what was recorded there, and the
    // character's record is changed before the cast hears of it. Keep the key and the order alike
    // in both handlers.
    character->DetachCast(cast->SpellKey());
    cast->OnDetached(character);
  }
};

class ClientMessage_NET_MSG_ATTACHEDCAST_EXIT_c
    : public AttachedCastHandler_c<NetMsgAttachedCastCharacter_t> {
 public:
  ClientMessage_NET_MSG_ATTACHEDCAST_EXIT_c() : AttachedCastHandler_c(NET_MSG_ATTACHEDCAST_EXIT) {}
  void Act(NetMsgAttachedCastCharacter_t& r, hxAttachedCast_c* cast) override {
    cast->OnExit(ClientFindCharacter(r.m_iCharacter));
  }
};

// The projectile of the record's first id, or null with "unknown projectile id".
template <typename Record_t>
class ProjectileHandler_c : public ClientHandler_c<Record_t> {
 public:
  using ClientHandler_c<Record_t>::ClientHandler_c;
  // The projectiles' counterpart of AttachedCastHandler_c::Run, with the same promise to Act of a
  // non-null object, but searching the projectile table.
  void Run(Record_t& r) override {
    auto* projectile = static_cast<hxProjectile_c*>(
        ObjectIdFind(OBJECT_IDS_PROJECTILES, static_cast<uint32_t>(r.m_iProjectile)));
    if (!projectile) {
      NetLogHandlerPrintf(this, "unknown projectile id");
      return;
    }
    Act(r, projectile);
  }

 protected:
  virtual void Act(Record_t& r, hxProjectile_c* projectile) = 0;
};

class ClientMessage_NET_MSG_PROJECTILE_HIT_c : public ProjectileHandler_c<NetMsgProjectileHit_t> {
 public:
  ClientMessage_NET_MSG_PROJECTILE_HIT_c() : ProjectileHandler_c(NET_MSG_PROJECTILE_HIT) {}
  void Act(NetMsgProjectileHit_t& r, hxProjectile_c* projectile) override {
    // A hit is reported even when m_iObject finds no character: OnHit then gets null along with
    // the position and direction.
    projectile->OnHit(ClientFindCharacter(r.m_iObject), Point(r.m_afPosition), Point(r.m_afDirection));
  }
};

class ClientMessage_NET_MSG_PROJECTILE_DESTROY_c : public ProjectileHandler_c<NetMsgProjectileDestroy_t> {
 public:
  ClientMessage_NET_MSG_PROJECTILE_DESTROY_c() : ProjectileHandler_c(NET_MSG_PROJECTILE_DESTROY) {}
  void Act(NetMsgProjectileDestroy_t& r, hxProjectile_c* projectile) override {
    // Explode wins when both flags are set, so a projectile never does both. With neither flag set
    // nothing happens. This handler does not touch the id table itself, unlike the one that
    // destroys attached casts.
    if (r.m_bExplode)
      projectile->Explode();
    else if (r.m_bVanish)
      projectile->Vanish();
  }
};

class ClientMessage_NET_MSG_PROJECTILE_FLYBY_c : public ProjectileHandler_c<NetMsgProjectileFlyBy_t> {
 public:
  ClientMessage_NET_MSG_PROJECTILE_FLYBY_c() : ProjectileHandler_c(NET_MSG_PROJECTILE_FLYBY) {}
  void Act(NetMsgProjectileFlyBy_t& r, hxProjectile_c* projectile) override {
    projectile->OnFlyBy(ClientFindCharacter(r.m_iObject));
  }
};

class ClientMessage_NET_MSG_PROJECTILE_PRODUCECAST_c
    : public ProjectileHandler_c<NetMsgProjectileProduceCast_t> {
 public:
  ClientMessage_NET_MSG_PROJECTILE_PRODUCECAST_c() : ProjectileHandler_c(NET_MSG_PROJECTILE_PRODUCECAST) {}
  void Act(NetMsgProjectileProduceCast_t& r, hxProjectile_c* projectile) override {
    projectile->ProduceCast(ClientFindCharacter(r.m_iTarget), r.m_iValue, Point(r.m_afPosition),
                            Point(r.m_afDirection));
  }
};
// The target is required, the owner optional. With an owner the effect is played through that
// character; without one it is created directly in the scene at the target's place.
class ClientMessage_NET_MSG_PLAY_EFFECT_c : public ClientHandler_c<NetMsgPlayEffect_t> {
 public:
  ClientMessage_NET_MSG_PLAY_EFFECT_c() : ClientHandler_c(NET_MSG_PLAY_EFFECT) {}
  void Run(NetMsgPlayEffect_t& r) override {
    NPC_c* target = ClientFindCharacter(r.m_iTarget);
    if (!target) {
      NetLogHandlerPrintf(this, "NET_MSG_PLAY_EFFECT: target npc not found");
      return;
    }
    if (NPC_c* owner = ClientFindCharacter(r.m_iOwner)) {
      NetLogHandlerPrintf(this, "Playing effect on character %s, id=%i", target->m_szName.Get(),
                          NPC_c::IdOf(target));
      owner->PlayEffectOn(target, r.m_szEffectName);
      return;
    }
    // Only the target's position at this moment is handed over, not the target itself.
    const D3DXVECTOR4 at(target->m_afPosition[0], target->m_afPosition[1], target->m_afPosition[2], 1.0f);
    SceneFxNew(r.m_szEffectName, at, 0.0, nullptr, 0);
  }
};

class ClientMessage_NET_MSG_CAMERA_SHAKE_c : public ClientHandler_c<NetMsgCameraShake_t> {
 public:
  ClientMessage_NET_MSG_CAMERA_SHAKE_c() : ClientHandler_c(NET_MSG_CAMERA_SHAKE) {}
  void Run(NetMsgCameraShake_t& r) override {
    NPC_c* character = ClientFindCharacter(r.m_iCharacter);
    if (!character) {
      NetLogHandlerPrintf(this, "NET_MSG_CAMERA_SHAKE: npc not found");
      return;
    }
    character->ShakeCamera(r.m_fFirst, r.m_fSecond);
  }
};

class ClientMessage_NET_MSG_GAME_EFFECT_CREATE_c : public ClientHandler_c<NetMsgGameEffectCreate_t> {
 public:
  ClientMessage_NET_MSG_GAME_EFFECT_CREATE_c() : ClientHandler_c(NET_MSG_GAME_EFFECT_CREATE) {}
  void Run(NetMsgGameEffectCreate_t& r) override {
    // dynamic_cast gives null both for a null g_pSceneWorld and for a world of another kind, so
    // the one test below covers both.
    auto* world = dynamic_cast<SceneLightWorld_c*>(g_pSceneWorld);
    if (!r.m_szTagName[0] || !world) return;
    GrowArray_T<SceneObject_c*, 8> tagged;
    // Gathers the whole chain before the effect is created. When no object carries the tag, the
    // effect is still requested, with a count of 0. The array is local, so its storage cannot be
    // relied on after this function returns.
    for (SceneTagNode_t* node = world->FindTagged(r.m_szTagName); node; node = node->Next())
      tagged.Push(node->m_pObject);
    SceneFxCreateAnnounced(r.m_iEffect, r.m_szEffectName, tagged.Data(), tagged.Count());
  }
};

// The scene's message to the server, the end of an announced effect: its field after the id.
void SendSceneMessage(int32_t id, const void* fields, int32_t size) {
  alignas(8) uint8_t record[sizeof(NetMsgGameEffectDestroyed_t)];
  // Anything but the one known message is dropped silently. The size must be exactly 4, because
  // the copy below always reads that many bytes from fields; a size of 8 is refused, not cut
  // short.
  if (!g_pGameClient || id != NET_MSG_GAME_EFFECT_DESTROYED || size != sizeof(int32_t)) return;
  const uint32_t messageId = static_cast<uint32_t>(id);
  std::memcpy(record, &messageId, sizeof(messageId));
  // The offset is taken from the struct, so the field lands where a reader of
  // NetMsgGameEffectDestroyed_t expects it even if the layout changes.
  std::memcpy(record + offsetof(NetMsgGameEffectDestroyed_t, m_iEffect), fields, sizeof(int32_t));
  g_pGameClient->SendMessage(record);
}
}  // namespace

void ClientRegisterSpellHandlers() {
  // The hook may be installed before a game client exists, since SendSceneMessage tests
  // g_pGameClient at each call.
  g_pfnGameClientSendMessage = SendSceneMessage;
  // A handler class takes effect only by being listed here. The array of pointers ends with this
  // function, but the handlers are not deleted and must outlive their registration.
  ClientMessage_c* const handlers[] = {
      new ClientMessage_NET_MSG_ATTACHED_CAST_DESTROY_c,
      new ClientMessage_NET_MSG_ATTACHED_CAST_PERFORM_ACTION_c,
      new ClientMessage_NET_MSG_ATTACHEDCAST_ENTER_c,
      new ClientMessage_NET_MSG_ATTACHEDCAST_EXIT_c,
      new ClientMessage_NET_MSG_ATTACHEDCAST_ATTACHED_c,
      new ClientMessage_NET_MSG_ATTACHEDCAST_DETTACHED_c,
      new ClientMessage_NET_MSG_PROJECTILE_HIT_c,
      new ClientMessage_NET_MSG_PROJECTILE_DESTROY_c,
      new ClientMessage_NET_MSG_PROJECTILE_FLYBY_c,
      new ClientMessage_NET_MSG_PROJECTILE_PRODUCECAST_c,
      new ClientMessage_NET_MSG_PLAY_EFFECT_c,
      new ClientMessage_NET_MSG_CAMERA_SHAKE_c,
      new ClientMessage_NET_MSG_GAME_EFFECT_CREATE_c,
  };
  for (ClientMessage_c* handler : handlers) GameNetRegisterClientMessage(handler);
}
