// rpgProjectile.cpp -- the server's projectiles: the reports of the managing client and the rules
// of each kind's hit.
#include "spells/rpgProjectile.h"

#include "core/NamedRandomGenerators.h"
#include "core/RandomLcg.h"
#include "net/GameNetOrderMessages.h"
#include "net/GameNetSpellMessages.h"
#include "net/GameServer.h"
#include "objects/ServerObjectClasses.h"
#include "objects/ServerWorld.h"
#include "rpg/rpgCharacter.h"
#include "spells/ServerSpellTable.h"
#include "spells/SpellInfoClasses.h"
#include "spells/rpgAttachedCast.h"
#include "spells/rpgCast.h"
#include "spells/rpgSpell.h"
#include "spells/rpgSpellInfo.h"

namespace {
// The places of the secondary spells the projectiles cast.
constexpr int32_t kUnofficialPage = 15;
// Each index is looked up together with its page: 0, 3, 4 and 5 on page 15, 9 and 10 on page 6. An
// index alone does not name a spell.
constexpr int32_t kStunIndex = 0;
constexpr int32_t kFreezeIndex = 3;
constexpr int32_t kPoisonIndex = 4;
constexpr int32_t kBleedingIndex = 5;
constexpr int32_t kSteampunkPage = 6;
constexpr int32_t kPoisonsIndex = 9;
constexpr int32_t kShatteringIndex = 10;

// Rules that run after a hit test this again, since the hit itself may have taken the last of the
// health.
bool Alive(rpgCharacter_c* character) { return character->GetHealth() > 0.0f; }

// A chance in 0..1 drawn on "ServerRandom".
bool ServerChance(float chance) { return RandomLcgFloatRange(g_ServerRandom.State(), 0.0f, 1.0f) <= chance; }

// Null for a missing cast as well as for a cast without a spell, so one test covers both before
// CastParam is used.
rpgSpell_c* CastSpell(const rpgCast_c* cast) { return cast ? cast->m_pSpell : nullptr; }

// Reads through the cast and its spell without a test: callers must have had a non-null CastSpell
// first. The value depends on the cast's own level and time of day, not on the caster's present
// ones.
float CastParam(const rpgCast_c* cast, char letter) {
  return cast->m_pSpell->GetParam(letter, cast->m_fLevel, cast->m_iTimeOfDay);
}

// Whether the character carries an attached effect of the spell at the place.
bool HasEffectOf(rpgCharacter_c* character, int32_t page, int32_t index) {
  // The list holds the casts that touch the character. A record without an attached effect is
  // passed over, and whose cast the effect came from does not matter.
  for (rpgCastIntersect_t* record = character->m_pCastIntersects; record; record = record->m_pNextCharacter) {
    rpgAttachedCast_c* effect = record->m_pAttached;
    rpgSpell_c* spell = effect ? effect->GetSpell() : nullptr;
    if (spell && spell->m_pInfo && spell->m_pInfo->m_iPage == page && spell->m_pInfo->m_iIndex == index)
      return true;
  }
  return false;
}

D3DXVECTOR4 PositionOf(rpgCharacter_c* character) { return character->GetPosition(); }
}  // namespace

// With a server the projectile takes its id here. The cast to the interface matters: the table
// stores GameServerProjectile_i pointers, which with two bases need not equal this object's own
// address.
rpgProjectile_c::rpgProjectile_c(GameServer_c* server)
    : ServerObject_c(SERVER_CLASS_PROJECTILE), m_pServer(server) {
  m_Box.min = D3DXVECTOR4(-0.5f, -0.5f, -0.5f, 1.0f);
  m_Box.max = D3DXVECTOR4(0.5f, 0.5f, 0.5f, 1.0f);
  if (m_pServer)
    m_iNetworkId = static_cast<int32_t>(
        AssignNetId(m_pServer->m_Projectiles, static_cast<GameServerProjectile_i*>(this)));
}

// The id is given back only when the table still files this very object under it. A projectile
// read from a save carries an id it did not draw itself, and must not free an entry that belongs
// to another.
rpgProjectile_c::~rpgProjectile_c() {
  if (m_pServer && m_iNetworkId != -1 &&
      FindById(m_pServer->m_Projectiles, static_cast<uint32_t>(m_iNetworkId)) == this)
    ReleaseNetId(m_pServer->m_Projectiles, static_cast<uint32_t>(m_iNetworkId));
  m_iNetworkId = -1;
  if (m_pCast) m_pCast->Release();
  m_pCast = nullptr;
}

// Only the translation row of the matrix is used, so the box does not turn or scale with the
// object. The half size comes from the old box: the unit box moved to x = 10 spans 9.5 to 10.5.
void rpgProjectile_c::OnTransformChanged() {
  const D3DXMATRIX& transform = GetTransform();
  const D3DXVECTOR4 centre(transform._41, transform._42, transform._43, 1.0f);
  const D3DXVECTOR4 half((m_Box.max.x - m_Box.min.x) * 0.5f, (m_Box.max.y - m_Box.min.y) * 0.5f,
                         (m_Box.max.z - m_Box.min.z) * 0.5f, 0.0f);
  m_Box.min = D3DXVECTOR4(centre.x - half.x, centre.y - half.y, centre.z - half.z, 1.0f);
  m_Box.max = D3DXVECTOR4(centre.x + half.x, centre.y + half.y, centre.z + half.z, 1.0f);
}

void rpgProjectile_c::SetCast(rpgCast_c* cast) {
  // The new reference is taken before the old one is dropped, so setting the same cast again
  // cannot destroy it in between.
  if (cast) cast->AddRef();
  if (m_pCast) m_pCast->Release();
  m_pCast = cast;
  // -1 stands for no owner. A caster whose own owner is negative also falls through to the
  // managing client below.
  m_iOwner = cast && cast->m_pCaster ? cast->m_pCaster->GetOwner() : -1;
  // A cast no client's character made (a trap's) is flown by the client its announcement names.
  if (m_iOwner < 0 && cast) m_iOwner = RpgCastManagingClient(cast);
}

// Both world tests are needed: a character and a projectile that are each out of any world could
// share a negative world number, and that must not count as a match. A null argument gives null
// through the dynamic_cast.
rpgCharacter_c* rpgProjectile_c::Reported(GameServerCharacter_i* character) const {
  auto* reported = dynamic_cast<rpgCharacter_c*>(character);
  return reported && reported->GetWorld() == m_iWorld && m_iWorld >= 0 ? reported : nullptr;
}

void rpgProjectile_c::OnHit(GameServerCharacter_i* target, const D3DXVECTOR4& position) {
  // Held: the hit may take the projectile out of its world, whose reference is the last.
  rpgCharacter_c* character = Reported(target);
  // The count is raised before the hit's rules run, because Leave may drop the world's reference
  // while HitCharacter is still using members. The character is held for the same reason, and is
  // released before the projectile.
  AddRef();
  if (character) character->AddRef();
  HitCharacter(character, position);
  if (character) character->Release();
  Release();
}

// End does nothing on a projectile that has already ended, so an explosion reported after a hit
// sends no second message.
void rpgProjectile_c::Explode() {
  AddRef();
  DestroyLoud();
  Release();
}

void rpgProjectile_c::Vanish() {
  AddRef();
  DestroyQuiet();
  Release();
}

// A character outside the projectile's world arrives at FlyBy as null; the call is made all the
// same.
void rpgProjectile_c::OnFlyBy(GameServerCharacter_i* target) {
  AddRef();
  FlyBy(Reported(target));
  Release();
}

// Hands the report to the virtual overload, whose parameters come in another order: the value
// follows the character, then the two vectors. The character may be null there.
void rpgProjectile_c::ProduceCast(GameServerCharacter_i* target, const D3DXVECTOR4& position,
                                  const D3DXVECTOR4& direction, int32_t value) {
  rpgCharacter_c* character = Reported(target);
  AddRef();
  if (character) character->AddRef();
  ProduceCast(character, value, position, direction);
  if (character) character->Release();
  Release();
}

bool rpgProjectile_c::End(bool loud) {
  // The flag is set before anything else happens, so a second end, or one reached from within the
  // removal, stops here.
  if (m_bEnded) return false;
  m_bEnded = 1;
  if (m_pServer && m_iWorld >= 0) {
    // The two bytes are opposites: loud gives 1 and 0, quiet gives 0 and 1.
    const NetMsgProjectileDestroy_t destroyed = {NET_MSG_PROJECTILE_DESTROY, m_iNetworkId,
                                                 static_cast<uint8_t>(loud ? 1 : 0),
                                                 static_cast<uint8_t>(loud ? 0 : 1)};
    // Sent before Leave, while the projectile still belongs to the world whose clients are told.
    m_pServer->SendMessageToAll(&destroyed, GAME_CLIENT_PLAYING, m_iWorld, -1);
  }
  Leave();
  return false;
}

// Sets the flag itself, because hits come here without passing through End; a later Explode or
// Vanish then does nothing. The removal may free the projectile, so callers hold a reference or
// touch no member afterwards.
void rpgProjectile_c::Leave() {
  m_bEnded = 1;
  if (m_pWorld) m_pWorld->RemoveServerObject(this);
}

// True tells that the projectile goes on; the overrides that call Leave return false.
bool rpgProjectile_c::HitCharacter(rpgCharacter_c* target, const D3DXVECTOR4&) {
  if (m_pCast && target) target->ApplyHostileSpell(m_pCast);
  return true;
}

bool rpgProjectile_c::ApplyPoison(rpgCast_c* cast, rpgCharacter_c* target, float amount, float duration) {
  if (!cast || !target) return false;
  // Tested before the shared information is written. Poison from any caster counts, and its
  // duration is not renewed.
  if (HasEffectOf(target, kUnofficialPage, kPoisonIndex)) return true;
  rpgSpell_c* poison = ServerSpellGet(kUnofficialPage, kPoisonIndex);
  auto* info = poison ? dynamic_cast<rpgSpellInfoInjectedDamage_c*>(poison->m_pInfo) : nullptr;
  if (!info) return false;
  // The information belongs to the spell, not to this cast, so every value is written anew right
  // before the sub-cast. Nothing may come between that could poison another target.
  info->m_iInjectedChannel = RPG_POISON_DAMAGE;
  const rpgSpellInfo_c* castInfo = cast->m_pSpell ? cast->m_pSpell->m_pInfo : nullptr;
  const float coefficient = castInfo ? castInfo->EffectCoef(cast->m_iTimeOfDay) : 1.0f;
  // The fraction is cut off: an amount of 7.5 with a coefficient of 1.5 gives 11.25, stored as 11.
  info->m_iInjectedAmount = static_cast<int32_t>(amount * coefficient);
  info->m_dInjectedDuration = duration;
  const D3DXVECTOR4 at = PositionOf(target);
  cast->ProduceSubCast(poison, target, at, at);
  return true;
}

// The damage family ------------------------------------------------------------------------------

bool rpgProjectile_Damage_c::HitCharacter(rpgCharacter_c* target, const D3DXVECTOR4& point) {
  // Without a target the projectile stays and may still hit later. An ended one has had its hit,
  // so a repeated report deals no damage twice.
  if (!target || m_bEnded) return true;
  target->AddRef();
  // The two virtual steps are where the kinds differ: ApplyHit decides whether the hit counts,
  // AfterHit adds the extras. A miss skips the extras, but the projectile leaves either way.
  if (ApplyHit(target)) AfterHit(target, point);
  target->Release();
  Leave();
  return false;
}

bool rpgProjectile_Damage_c::ApplyHit(rpgCharacter_c* target) {
  if (!target || !m_pCast) return false;
  return target->ApplyHostileSpell(m_pCast);
}

void rpgProjectile_GustOfWind_c::AfterHit(rpgCharacter_c* target, const D3DXVECTOR4&) {
  rpgSpell_c* spell = CastSpell(m_pCast);
  // The push goes away from the caster: a cast without one pushes nobody.
  if (!target || !spell || !m_pCast->m_pCaster || !m_pServer) return;
  // Parameter A is a percentage: 25 becomes a chance of 0.25. The draw comes after the tests
  // above, so a hit that could push nobody uses no random number.
  if (!ServerChance(CastParam(m_pCast, 'A') * 0.01f)) return;
  const D3DXVECTOR4 push =
      RpgKnockbackVector(PositionOf(m_pCast->m_pCaster), PositionOf(target), CastParam(m_pCast, 'B'));
  const NetMsgKnockback_t knockback = {
      NET_MSG_KNOCKBACK, static_cast<int32_t>(target->GetNetworkId()), {push.x, push.y, push.z}};
  // Clients still generating the world are told too, unlike with the destroy message, which goes
  // to playing clients only.
  m_pServer->SendMessageToAll(&knockback, GAME_CLIENT_PLAYING | GAME_CLIENT_GENERATING, m_iWorld, -1);
}

namespace {
// The caster's poisons: a chance of poison A at its learned level, poisoning for B seconds with C.
void PoisonChance(rpgCast_c* cast, rpgCharacter_c* target) {
  rpgCharacter_c* caster = cast ? cast->m_pCaster : nullptr;
  if (!caster || !target) return;
  // The level is the caster's own in the poison spell, not the level of the cast that hit. Zero or
  // less means not learned, and then nothing is drawn.
  const float level = caster->GetSpellLevel(kSteampunkPage, kPoisonsIndex);
  rpgSpell_c* poisons = ServerSpellGet(kSteampunkPage, kPoisonsIndex);
  if (level <= 0.0f || !Alive(target) || !poisons) return;
  const int32_t timeOfDay = cast->m_iTimeOfDay;
  if (!ServerChance(poisons->GetParam('A', level, timeOfDay) * 0.01f)) return;
  // ApplyPoison wants the amount before the duration, so C is passed ahead of B.
  rpgProjectile_c::ApplyPoison(cast, target, poisons->GetParam('C', level, timeOfDay),
                               poisons->GetParam('B', level, timeOfDay));
}

// The caster's shattering bullets: a chance C of bleeding for B seconds with A a tick, unless the
// target bleeds already.
void BleedingChance(rpgCast_c* cast, rpgCharacter_c* target, const D3DXVECTOR4& point) {
  rpgCharacter_c* caster = cast ? cast->m_pCaster : nullptr;
  // Looked up before the draw, so a target that already bleeds costs no random number and keeps
  // its present bleeding.
  if (!caster || !target || HasEffectOf(target, kUnofficialPage, kBleedingIndex)) return;
  const float level = caster->GetSpellLevel(kSteampunkPage, kShatteringIndex);
  rpgSpell_c* shattering = ServerSpellGet(kSteampunkPage, kShatteringIndex);
  rpgSpell_c* bleeding = ServerSpellGet(kUnofficialPage, kBleedingIndex);
  if (level <= 0.0f || !Alive(target) || !shattering || !bleeding) return;
  const int32_t timeOfDay = cast->m_iTimeOfDay;
  if (!ServerChance(shattering->GetParam('C', level, timeOfDay) * 0.01f)) return;
  auto* info = dynamic_cast<rpgSpellInfoInjectedDamage_c*>(bleeding->m_pInfo);
  if (!info) return;
  // Written to the spell's shared information just ahead of the sub-cast, as for the poison. The
  // amount is cut to a whole number: 4.8 a tick becomes 4.
  info->m_iInjectedAmount = static_cast<int32_t>(shattering->GetParam('A', level, timeOfDay));
  info->m_dInjectedDuration = shattering->GetParam('B', level, timeOfDay);
  cast->ProduceSubCast(bleeding, target, point, point);
}
}  // namespace

bool rpgProjectileWeapon_Damage_c::ApplyHit(rpgCharacter_c* target) {
  if (!target || !m_pCast) return false;
  return target->ApplyWeaponHit(target, m_pCast);
}

// The result of the hostile spell is not looked at; what counts as a hit here is whether the cast
// attached.
bool rpgProjectile_Attach_c::ApplyHit(rpgCharacter_c* target) {
  if (!target || !m_pCast) return false;
  target->ApplyHostileSpell(m_pCast);
  return target->AttachCast(m_pCast) != nullptr;
}

void rpgProjectileWeapon_Damage_c::AfterHit(rpgCharacter_c* target, const D3DXVECTOR4&) {
  PoisonChance(m_pCast, target);
}

// Poison is drawn first, then bleeding. Both draws come from the same generator, so swapping them
// changes the results that follow from a given state.
void rpgProjectileWeaponBullet_Damage_c::AfterHit(rpgCharacter_c* target, const D3DXVECTOR4& point) {
  PoisonChance(m_pCast, target);
  BleedingChance(m_pCast, target, point);
}

bool rpgProjectile_Tel_SoulEater_c::HitCharacter(rpgCharacter_c* target, const D3DXVECTOR4&) {
  if (!target || m_bEnded) return true;
  target->AddRef();
  // A failed chance deals no damage, yet the projectile still leaves below.
  if (CastSpell(m_pCast) && ServerChance(CastParam(m_pCast, 'A') * 0.01f)) {
    rpgDamageRecord_t record;
    // One point more than the present health: a target at 80 gets 81.
    record.m_aChannels[0].m_fValue = target->GetHealth() + 1.0f;
    target->DamageDirect(record, m_pCast->m_pCaster, false);
  }
  target->Release();
  Leave();
  return false;
}

// The target only has to exist for the explosion to happen; it is hurt only if the sphere finds it
// too. Unlike the plain damage kind, a hit without a target still ends the projectile.
bool rpgProjectile_ExplosiveDamage_c::HitCharacter(rpgCharacter_c* target, const D3DXVECTOR4& point) {
  if (m_bEnded) return false;
  rpgSpell_c* spell = CastSpell(m_pCast);
  ServerWorld_c* world = m_pWorld;
  if (target && spell && spell->m_pInfo && world) {
    const BoundingSphere_t sphere(D3DXVECTOR4(point.x, point.y, point.z, 1.0f),
                                  spell->m_pInfo->GetRadius(m_pCast->m_fLevel));
    SceneObject_c* found[kProjectileExplosionQuery];
    const int32_t count =
        world->FindObjectsInSphere(sphere, found, kProjectileExplosionQuery, 1u << SERVER_CLASS_CHARACTER);
    // Every victim is held first: a hit may kill or remove any of them.
    rpgCharacter_c* victims[kProjectileExplosionQuery];
    // Counts only what the cast to a character accepted, so the loop below never reads an unfilled
    // place of the array.
    int32_t held = 0;
    for (int32_t i = 0; i < count; ++i)
      if (auto* character = dynamic_cast<rpgCharacter_c*>(found[i])) {
        character->AddRef();
        victims[held++] = character;
      }
    rpgCharacter_c* caster = m_pCast->m_pCaster;
    for (int32_t i = 0; i < held; ++i) {
      rpgCharacter_c* character = victims[i];
      // A cast without a caster spares nobody.
      const bool enemy = !caster || (character != caster && RpgIsEnemy(character, caster));
      // Health is tested at each victim's turn, because an earlier hit may have killed one still
      // waiting. ApplyHit and AfterHit run per victim, so chances are drawn separately for each.
      if (m_pCast && Alive(character) && enemy && ApplyHit(character)) AfterHit(character, point);
      // Released for skipped victims as well, since each one was held above.
      character->Release();
    }
  }
  Leave();
  return false;
}

// Only the extras are the weapon's: ApplyHit is inherited from the damage kind, so each victim
// takes the hostile spell and not a weapon roll.
void rpgProjectileWeapon_ExplosiveDamage_c::AfterHit(rpgCharacter_c* target, const D3DXVECTOR4&) {
  PoisonChance(m_pCast, target);
}

void rpgProjectile_DamageAndFreeze_c::AfterHit(rpgCharacter_c* target, const D3DXVECTOR4&) {
  // A is the chance in percent, B the duration and C the magnitude of the freeze.
  if (!target || !CastSpell(m_pCast) || !ServerChance(CastParam(m_pCast, 'A') * 0.01f)) return;
  rpgSpell_c* freeze = ServerSpellGet(kUnofficialPage, kFreezeIndex);
  auto* info = freeze ? dynamic_cast<rpgSpellInfoInjectedMagnitude_c*>(freeze->m_pInfo) : nullptr;
  if (!info) return;
  info->m_dInjectedDuration = CastParam(m_pCast, 'B');
  info->m_fInjectedMagnitude = CastParam(m_pCast, 'C');
  const D3DXVECTOR4 at = PositionOf(target);
  m_pCast->ProduceSubCast(freeze, target, at, at);
}

void rpgProjectile_DamageAndStun_c::AfterHit(rpgCharacter_c* target, const D3DXVECTOR4&) {
  // The same pattern as the freeze, but only a duration is injected.
  if (!target || !CastSpell(m_pCast) || !ServerChance(CastParam(m_pCast, 'A') * 0.01f)) return;
  rpgSpell_c* stun = ServerSpellGet(kUnofficialPage, kStunIndex);
  auto* info = stun ? dynamic_cast<rpgSpellInfoInjected_c*>(stun->m_pInfo) : nullptr;
  if (!info) return;
  info->m_dInjectedDuration = CastParam(m_pCast, 'B');
  const D3DXVECTOR4 at = PositionOf(target);
  m_pCast->ProduceSubCast(stun, target, at, at);
}

void ServerWorld_c::DestroyProjectiles() {
  // The projectiles are gathered and held first, because DestroyQuiet takes each one out of the
  // list being walked.
  GrowArray_T<rpgProjectile_c*, 16> projectiles;
  for (QLink_T<0>* link = m_apClassLists[SERVER_CLASS_PROJECTILE]; link; link = link->m_pNext)
    if (auto* projectile = dynamic_cast<rpgProjectile_c*>(SceneObjectFromClassLink(link))) {
      projectile->AddRef();
      projectiles.Push(projectile);
    }
  for (rpgProjectile_c* projectile : projectiles) {
    projectile->DestroyQuiet();
    projectile->Release();
  }
}
