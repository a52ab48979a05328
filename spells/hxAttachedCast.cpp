// hxAttachedCast.cpp -- the client's attached effects and what each kind does to its character.
#include "spells/hxAttachedCast.h"

#include <algorithm>
#include <limits>

#include "HXWorld/EarthQuake.h"
#include "characters/CharacterFootprint.h"
#include "characters/NPC.h"
#include "characters/NPCWalker.h"
#include "characters/ObjectIdTables.h"
#include "core/CurrentWorld.h"
#include "rpg/rpgCharacterInfo.h"
#include "scene/ModuleScene.h"
#include "scene/SceneObjectClass.h"
#include "spells/hxCast.h"
#include "spells/hxSpell.h"

namespace {
// Gives null for no character and also when the character's data is not an rpgCharacterInfo_c, so
// callers test a single result.
rpgCharacterInfo_c* RpgOf(NPC_c* character) {
  return character ? dynamic_cast<rpgCharacterInfo_c*>(character->m_pRpgData) : nullptr;
}

// The quake of the earthquake kind: starting strength, distance factor, phase rate and strength
// change per second.
constexpr float kQuakeStrength = 0.8f;
constexpr float kQuakeDistanceFactor = 2.0f;
constexpr float kQuakePhaseRate = 43.0f;
// At this rate the starting strength of 0.8 is used up after 0.8 / 1.4, about 0.57 seconds.
constexpr float kQuakeStrengthChange = -1.4f;

// The longest model name a character takes.
constexpr size_t kModelNameLength = 63;

SceneObjectClass_c* AttachedCastClass() { return g_SceneObjectClasses.GetClass("hx_attachedcast"); }

// Only walkers can be stopped; for other characters, or none, the failed cast makes this do
// nothing. The member functions named Stop hide this one, so the strait-jacket kinds must call it
// as ::Stop.
void Stop(NPC_c* character, bool begin) {
  if (auto* walker = dynamic_cast<NPC_Walker_c*>(character)) walker->SetStopped(begin, false);
}
}  // namespace

// Status block and lift ---------------------------------------------------------------------------

void CharacterStatusLift(NPC_Walker_c* walker) {
  // Only a walker still in the held state goes back to idle; one that has since entered another
  // state keeps it.
  if (walker->m_MainState == WALKER_STATE_HELD_BY_EFFECT) walker->SetIdle(walker->m_iIdleKind, true);
  for (int32_t& counter : walker->m_aBlockCounters) counter = std::max(0, counter - 1);
  // The flag waits for the last movement block. With a stun and a hold together the counter is 2:
  // the stun's lift lowers it to 1 and the flag stays set.
  if (walker->m_aBlockCounters[NPC_BLOCK_MOVE] == 0) walker->m_bNoMove = 0;
  walker->m_iHeldAnimTag = 0;
}

// The base -----------------------------------------------------------------------------------------

hxAttachedCast_c::hxAttachedCast_c(hxCast_c* cast)
    : SceneSpotlitObject_c(AttachedCastClass()), m_pCast(cast) {
  if (m_pCast) m_pCast->AddRef();
  const uint32_t id = ObjectIdNext(OBJECT_IDS_ATTACHED_CASTS);
  // A full table leaves the effect without an id: the server's messages never find it.
  if (ObjectIdRegister(OBJECT_IDS_ATTACHED_CASTS, id, this)) m_iNetworkId = static_cast<int32_t>(id);
}

hxAttachedCast_c::hxAttachedCast_c(Unfiled_t) : SceneSpotlitObject_c(AttachedCastClass()) {}

hxAttachedCast_c::~hxAttachedCast_c() {
  // The entry is removed only if it still points to this effect, so an id that now belongs to
  // another object stays filed.
  if (m_iNetworkId != -1 &&
      ObjectIdFind(OBJECT_IDS_ATTACHED_CASTS, static_cast<uint32_t>(m_iNetworkId)) == this)
    ObjectIdUnregister(OBJECT_IDS_ATTACHED_CASTS, static_cast<uint32_t>(m_iNetworkId));
  m_iNetworkId = -1;
  if (m_pCast) m_pCast->Release();
}

void hxAttachedCast_c::OnDestroy() {
  if (m_pCast) m_pCast->Release();
  // Cleared so that the destructor, or a second OnDestroy, does not release the cast again. From
  // here on SpellKey gives -1 and UpdateInList skips the spell's step.
  m_pCast = nullptr;
}

void hxAttachedCast_c::UpdateInList(double timeStep) {
  // The spell's step or the effect's own may end the effect and drop other references to it; this
  // one keeps the object alive until both have run.
  AddRef();
  if (m_pCast && m_pCast->m_pSpell)
    m_pCast->m_pSpell->UpdateAttached(m_pCast, static_cast<float>(timeStep), this);
  Update(timeStep);
  Release();
}

int32_t hxAttachedCast_c::SpellKey() const {
  const hxSpell_c* spell = m_pCast ? m_pCast->m_pSpell : nullptr;
  if (!spell) return -1;
  const rpgSpellInfo_c& info = *spell->m_pInfo;
  // Page 2, index 5 gives 0x00020005. The index is not masked, so it must lie in 0 to 65535 or it
  // would overwrite the page bits.
  return static_cast<int32_t>((static_cast<uint32_t>(info.m_iPage) << 16) |
                              static_cast<uint32_t>(info.m_iIndex));
}

// The kinds that hold their character -------------------------------------------------------------

hxAC_Holding_c::hxAC_Holding_c(hxCast_c* cast, NPC_c* character)
    : hxAttachedCast_c(cast), m_pCharacter(character) {
  // The kinds call Begin from their own constructors, after this one has stored the character: a
  // virtual call made here would not reach their overrides.
  if (m_pCharacter) m_pCharacter->AddRef();
}

hxAC_Holding_c::hxAC_Holding_c(Unfiled_t u, NPC_c* character) : hxAttachedCast_c(u), m_pCharacter(character) {
  if (m_pCharacter) m_pCharacter->AddRef();
}

// Releases a character still held, but cannot run End: the derived part is already gone. A kind
// whose End matters therefore has to call PerformAction in its own destructor.
hxAC_Holding_c::~hxAC_Holding_c() {
  if (m_pCharacter) m_pCharacter->Release();
}

// The reference passes to the caller, which must release it; nothing is released here.
NPC_c* hxAC_Holding_c::TakeCharacter() {
  NPC_c* character = m_pCharacter;
  m_pCharacter = nullptr;
  return character;
}

void hxAC_Holding_c::PerformAction(NPC_c*, const D3DXVECTOR4&) {
  // The character is taken out before End runs, so a repeated or nested call finds none and End
  // cannot run twice. The reference is dropped only after End has finished with the character.
  if (NPC_c* character = TakeCharacter()) {
    End(character);
    character->Release();
  }
}

void hxAC_Holding_c::OnDestroy() {
  // Runs before the base lets the cast go, so End still has both the character and the cast.
  PerformAction(nullptr, D3DXVECTOR4(0.0f, 0.0f, 0.0f, 1.0f));
  hxAttachedCast_c::OnDestroy();
}

// Stun and knock-down.

hxAC_Stun_c::hxAC_Stun_c(hxCast_c* cast, NPC_c* character) : hxAC_Stun_c(cast, character, false) {}

// The kind is set before Begin runs, because Begin uses it to choose between the stun and the
// knock-down count.
hxAC_Stun_c::hxAC_Stun_c(hxCast_c* cast, NPC_c* character, bool knockdown)
    : hxAC_Holding_c(cast, character), m_bKnockdown(knockdown ? 1 : 0) {
  Begin();
}

hxAC_Stun_c::hxAC_Stun_c(Unfiled_t u, NPC_c* character, bool knockdown)
    : hxAC_Holding_c(u, character), m_bKnockdown(knockdown ? 1 : 0) {
  Begin();
}

void hxAC_Stun_c::Begin() {
  auto* walker = dynamic_cast<NPC_Walker_c*>(GetCharacter());
  if (!walker) return;
  // The first of its kind interrupts the walker and raises its four blocks.
  if (m_bKnockdown)
    walker->KnockdownEffect(true);
  else
    walker->StunEffect(true);
  // Tested after the effect call has counted this one in: the first brings the count to 1 and sets
  // the flag, while a second, at 2, leaves it alone.
  if ((m_bKnockdown ? walker->m_iKnockdownCount : walker->m_iStunCount) == 1) walker->m_bNoMove = 1;
}

void hxAC_Stun_c::End(NPC_c* character) {
  auto* walker = dynamic_cast<NPC_Walker_c*>(character);
  if (!walker) return;
  // A reference, not a copy, so the test for 0 below sees the count as the effect call left it.
  // With two stuns, the first to end leaves 1 and lifts nothing; the second leaves 0 and lifts the
  // block.
  int32_t& count = m_bKnockdown ? walker->m_iKnockdownCount : walker->m_iStunCount;
  if (count <= 0) return;
  if (m_bKnockdown)
    walker->KnockdownEffect(false);
  else
    walker->StunEffect(false);
  if (count == 0) CharacterStatusLift(walker);
}

// Transformation.

hxAC_Transmutate_c::hxAC_Transmutate_c(hxCast_c* cast, const char* model) : hxAttachedCast_c(cast) {
  // A null model is stored as an empty name, which OnAttached takes as no transformation.
  m_szModel = model ? model : "";
}

void hxAC_Transmutate_c::OnAttached(NPC_c* character) {
  if (!character || !m_szModel.Get()[0]) return;
  // Cut to 63 characters so that the name and its terminator fit the 64-character string; a
  // 70-character name loses its last 7.
  const std::string name(m_szModel.Get(), std::min(std::strlen(m_szModel.Get()), kModelNameLength));
  character->TransformToPers(String_T<64>(name.c_str()), false);
}

void hxAC_Transmutate_c::OnDetached(NPC_c* character) {
  // A character that was never transformed remembers no pers: nothing changes.
  if (character) character->RestoreTransform();
}

// Strait-jacket, mover and tosser.

hxAC_StraitJacket_c::hxAC_StraitJacket_c(hxCast_c* cast)
    : hxAttachedCast_c(cast), m_dDuration(std::numeric_limits<double>::max()) {}

hxAC_StraitJacket_c::hxAC_StraitJacket_c(Unfiled_t u)
    : hxAttachedCast_c(u), m_dDuration(std::numeric_limits<double>::max()) {}

hxAC_StraitJacket_c::~hxAC_StraitJacket_c() {
  if (m_pCharacter) {
    // Covers an effect deleted without OnDestroy: the walker is let go here before its reference
    // is released.
    if (m_iState == 1) ::Stop(m_pCharacter, false);
    m_pCharacter->Release();
  }
}

void hxAC_StraitJacket_c::Hold(NPC_c* character) {
  auto* walker = dynamic_cast<NPC_Walker_c*>(character);
  // One character at a time: a second action while holding is ignored. The negated comparison also
  // turns away a duration that is not a number.
  if (!walker || m_pCharacter || !(m_dDuration > 0.0)) return;
  walker->AddRef();
  m_pCharacter = walker;
  m_bStopResult = walker->SetStopped(true, m_bStopAnimation != 0);
  m_iState = 1;
}

void hxAC_StraitJacket_c::PerformAction(NPC_c* character, const D3DXVECTOR4&) { Hold(character); }

void hxAC_StraitJacket_c::Update(double timeStep) {
  // Counts down whether or not a character is held, so an effect that has run out can no longer
  // take one. The unlimited starting value is so large that subtracting a frame's time leaves it
  // unchanged.
  m_dDuration -= timeStep;
  // The test is strictly below 0: a duration of 1.0 in steps of 0.5 is still holding at 0.0 and
  // ends on the third update. Stop is virtual, so a mover also gives up its place as current
  // mover.
  if (m_iState == 1 && (m_dDuration < 0.0 || (m_uFlags & SCENE_OBJECT_REMOVED))) Stop();
}

void hxAC_StraitJacket_c::Stop() {
  if (!m_pCharacter) return;
  if (m_iState == 1) ::Stop(m_pCharacter, false);
  m_iState = 0;
  m_pCharacter->Release();
  m_pCharacter = nullptr;
}

void hxAC_StraitJacket_c::OnDestroy() {
  Stop();
  hxAttachedCast_c::OnDestroy();
}

void hxAC_Mover_c::PerformAction(NPC_c* character, const D3DXVECTOR4& position) {
  // The same conditions as Hold, tested first so that the character never names a mover that then
  // fails to take it.
  if (!dynamic_cast<NPC_Walker_c*>(character) || m_pCharacter || !(m_dDuration > 0.0)) return;
  character->m_pCurrentMover = this;
  hxAC_StraitJacket_c::PerformAction(character, position);
}

void hxAC_Mover_c::Update(double timeStep) {
  // Another mover has taken the character over, so this one lets go whatever time it has left.
  if (m_pCharacter && m_pCharacter->m_pCurrentMover != this) Stop();
  hxAC_StraitJacket_c::Update(timeStep);
}

void hxAC_Mover_c::Stop() {
  // Cleared only while it still names this effect; a mover that has replaced it keeps its place.
  if (m_pCharacter && m_pCharacter->m_pCurrentMover == this) m_pCharacter->m_pCurrentMover = nullptr;
  hxAC_StraitJacket_c::Stop();
}

void hxAC_Tosser_c::PerformAction(NPC_c* character, const D3DXVECTOR4& position) {
  if (!dynamic_cast<NPC_Walker_c*>(character) || m_pCharacter) return;
  // An immovable character gets no toss velocity, yet the mover below still stops and holds it for
  // the duration.
  if (!character->m_bImmovable && m_dDuration > 0.0) {
    character->m_vTossVelocity = m_vToss;
    character->m_fTossGravity = m_fGravity;
    NavGridMarkCharacter(character, 0);
  }
  hxAC_Mover_c::PerformAction(character, position);
}

void hxAC_Tosser_c::Update(double timeStep) {
  // The toss timer only counts down, to 0; the hold runs out by the strait-jacket's own count, or
  // the tossed character would stay stopped for good.
  m_dTossTimer = m_dTossTimer > timeStep ? m_dTossTimer - timeStep : 0.0;
  hxAC_Mover_c::Update(timeStep);
}

// Stop, hold, don't-move and cast block.

hxAC_Stop_c::hxAC_Stop_c(hxCast_c* cast, NPC_c* character) : hxAC_Holding_c(cast, character) { Begin(); }
hxAC_Stop_c::hxAC_Stop_c(Unfiled_t u, NPC_c* character) : hxAC_Holding_c(u, character) { Begin(); }

void hxAC_Stop_c::Begin() {
  if (NPC_c* character = GetCharacter()) Stop(character, true);
}

void hxAC_Stop_c::End(NPC_c* character) { Stop(character, false); }

// The hold's own start follows the stop's: the base constructor ran the stop's Begin.
hxAC_Hold_c::hxAC_Hold_c(hxCast_c* cast, NPC_c* character) : hxAC_Stop_c(cast, character) { Begin(); }
hxAC_Hold_c::hxAC_Hold_c(Unfiled_t u, NPC_c* character) : hxAC_Stop_c(u, character) { Begin(); }

void hxAC_Hold_c::Begin() {
  NPC_c* character = GetCharacter();
  if (!character) return;
  // A count rather than a flag, so a hold and a cast block can overlap: together they make 2, and
  // the end of either leaves 1.
  if (rpgCharacterInfo_c* rpg = RpgOf(character)) ++rpg->m_iCastBlock;
  ++character->m_aBlockCounters[NPC_BLOCK_MOVE];
}

void hxAC_Hold_c::End(NPC_c* character) {
  if (rpgCharacterInfo_c* rpg = RpgOf(character)) rpg->m_iCastBlock = std::max(0, rpg->m_iCastBlock - 1);
  int32_t& moves = character->m_aBlockCounters[NPC_BLOCK_MOVE];
  moves = std::max(0, moves - 1);
  // The stop's End is called explicitly because this override replaces it; without the call the
  // walker would stay stopped.
  hxAC_Stop_c::End(character);
}

hxAC_DontMove_c::hxAC_DontMove_c(hxCast_c* cast, NPC_c* character) : hxAC_Holding_c(cast, character) {
  Begin();
}
hxAC_DontMove_c::hxAC_DontMove_c(Unfiled_t u, NPC_c* character) : hxAC_Holding_c(u, character) { Begin(); }

void hxAC_DontMove_c::Begin() {
  if (NPC_c* character = GetCharacter()) character->m_bNoMove = 1;
}

void hxAC_DontMove_c::End(NPC_c* character) { character->m_bNoMove = 0; }

hxAC_CastsBlock_c::hxAC_CastsBlock_c(hxCast_c* cast, NPC_c* character) : hxAC_Holding_c(cast, character) {
  Begin();
}
hxAC_CastsBlock_c::hxAC_CastsBlock_c(Unfiled_t u, NPC_c* character) : hxAC_Holding_c(u, character) {
  Begin();
}

void hxAC_CastsBlock_c::Begin() {
  if (rpgCharacterInfo_c* rpg = RpgOf(GetCharacter())) ++rpg->m_iCastBlock;
}

void hxAC_CastsBlock_c::End(NPC_c* character) {
  if (rpgCharacterInfo_c* rpg = RpgOf(character)) rpg->m_iCastBlock = std::max(0, rpg->m_iCastBlock - 1);
}

// Earthquake.

void hxAC_Earth_Quake_c::PerformAction(NPC_c*, const D3DXVECTOR4&) {
  // A trap's cast has no caster: the quake starts at the cast position.
  D3DXVECTOR4 centre(0.0f, 0.0f, 0.0f, 1.0f);
  if (m_pCast && m_pCast->m_pCaster)
    centre = m_pCast->m_pCaster->GetScenePosition();
  else if (m_pCast)
    centre = m_pCast->m_Point;
  // The distance is measured from a point, so w is set to 1 whatever the source held. Without a
  // cast the centre stays at the origin.
  centre.w = 1.0f;
  EarthQuakeStart(centre, kQuakeStrength, kQuakeDistanceFactor, kQuakePhaseRate, kQuakeStrengthChange);
}
