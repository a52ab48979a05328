// Party.cpp -- the party list, its members' party bits and the member the player controls.
#include "characters/Party.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

#include "HXWorld/LandGrid.h"
#include "HXWorld/TesselBuildingInfo.h"
#include "characters/NPC.h"
#include "characters/PartyEffects.h"
#include "characters/Player.h"
#include "characters/PlayerCamera.h"
#include "core/LinkList.h"
#include "core/ModuleQrnConfig.h"
#include "core/PointerArray.h"
#include "net/GameClient.h"
#include "net/GameNetCharacterMessages.h"

namespace {
// Members stand in join order, each with one reference taken in PartyAdd and given back in
// PartyRemove. A dug-in member stays in the list, so functions that act on members in play ask
// Usable, while PartyFindById, PartyFindByName and PartyIndexOf find it all the same.
constinit GrowArray_T<NPC_c*, 8> g_Party;

// A member in play, and one that is also alive.
bool Usable(const NPC_c* member) {
  return member && !member->m_bDugIn && g_Party.Find(const_cast<NPC_c*>(member)) >= 0;
}
bool Living(const NPC_c* member) { return Usable(member) && !member->m_bDead; }

// A flag kept by a dug-in member does not count, so PartyShowMember can give focus or the active
// flag to a member that comes up while the old holder is still below.
bool AnyHas(uint8_t flag) {
  for (NPC_c* member : g_Party)
    if (Usable(member) && (member->m_uPartyFlags & flag)) return true;
  return false;
}

// A dead member that still carries the bit is counted here, unlike in PartyAnySelected, which asks
// Living.
int32_t CountSelected() {
  int32_t count = 0;
  for (NPC_c* member : g_Party)
    if (Usable(member) && (member->m_uPartyFlags & NPC_PARTY_SELECTED)) ++count;
  return count;
}

// The server hears of the member's flag word.
void TellFlags(NPC_c* member) {
  if (!g_pGameClient) return;
  const NetMsgCharacterSelection_t selection = {NET_MSG_CHARACTER_SELECTION, NPC_c::IdOf(member),
                                                member->m_uPartyFlags};
  g_pGameClient->SendMessage(&selection);
}
}  // namespace

PartyPortraitHooks_t g_PartyPortraitHooks = {};
PartyScreenHooks_t g_PartyScreenHooks = {};

// What the party tells the interface, in the one list of links that the game's start is checked against.
namespace {
// The play screen, which the interface's start makes, fills them for the life of the program.
const Link_c kLinks[] = {
    LINK_ENTRY(g_PartyPortraitHooks.m_pfnAdd),        LINK_ENTRY(g_PartyPortraitHooks.m_pfnRemove),
    LINK_ENTRY(g_PartyPortraitHooks.m_pfnSetState),
    LINK_ENTRY(g_PartyScreenHooks.m_pfnPortraitAt),   LINK_ENTRY(g_PartyScreenHooks.m_pfnPortraitCount),
    LINK_ENTRY(g_PartyScreenHooks.m_pfnTradeRefuses),
};
}  // namespace

// Nothing is sent when the bits were already set. The selection effect is not renewed here:
// callers that change what it shows call UpdateSelectionFx afterwards.
void PartySetFlags(NPC_c* character, uint8_t flags) {
  const uint8_t before = character->m_uPartyFlags;
  character->m_uPartyFlags |= flags;
  if (character->m_uPartyFlags != before) TellFlags(character);
}

void PartyClearFlags(NPC_c* character, uint8_t flags) {
  const uint8_t before = character->m_uPartyFlags;
  // The operator ~ widens to int, so the cast brings the mask back to eight bits: flags 0x02 gives
  // 0xFD, which keeps every other bit.
  character->m_uPartyFlags &= static_cast<uint8_t>(~flags);
  if (character->m_uPartyFlags != before) TellFlags(character);
}

void PartyAdd(NPC_c* character) {
  // A second entry would take a second reference and show the member twice, so a duplicate is
  // turned away before AddRef.
  if (!character || g_Party.Find(character) >= 0) return;
  character->AddRef();
  g_Party.Push(character);
  MoveCtlSetPartyMember(&character->m_MoveCtl, true);
  // A member that joins dug in is only listed; Player_c::DigOut shows it later. The push has to
  // come before PartyShowMember, which ignores a character that is not in the list.
  if (character->m_bDugIn) return;
  TrackedObjectListAdd(character);
  PartyShowMember(character);
}

void PartyRemove(NPC_c* character) {
  if (!character || g_Party.Find(character) < 0) return;
  if (auto* player = dynamic_cast<Player_c*>(character)) {
    // Orders go first and the state machine runs after, so that it decides on an empty order
    // rather than on the old target.
    player->ClearOrders();
    player->RunCerebellum();
  }
  ForgetTargetCharacter(character);
  TrackedObjectListRemove(character);
  MoveCtlSetPartyMember(&character->m_MoveCtl, false);
  // This has to happen while the character is still in g_Party: PartyHideMember passes on the
  // focus and deselects only when Usable finds it there.
  if (!character->m_bDugIn) PartyHideMember(character);
  g_Party.Remove(character);
  // Written directly rather than through PartyClearFlags, so no message goes to the server for
  // this last change.
  character->m_uPartyFlags = 0;
  ReleaseFx(character);
  // The node's reference goes last: the hooks above may still read the character.
  character->Release();
}

void PartyRemoveAll() {
  while (PartyCount() > 0) {
    const int32_t before = PartyCount();
    PartyRemove(PartyMember(0));
    if (PartyCount() >= before) break;
  }
}

void PartySetActive(NPC_c* character) {
  if (!Living(character) || (character->m_uPartyFlags & NPC_PARTY_ACTIVE)) return;
  // Asked before any flag is cleared, so a refusal leaves the present active member as it was.
  if (g_PartyScreenHooks.m_pfnTradeRefuses && g_PartyScreenHooks.m_pfnTradeRefuses(character)) return;
  // The loop does not ask Usable, so a dug-in member that kept the flag loses it too.
  for (NPC_c* member : g_Party) {
    if (member == character || !(member->m_uPartyFlags & NPC_PARTY_ACTIVE)) continue;
    PartyClearFlags(member, NPC_PARTY_ACTIVE);
    UpdateSelectionFx(member);
  }
  PartySetFlags(character, NPC_PARTY_ACTIVE);
  // The flag must be set by now, because UpdateSelectionFx chooses between the two effects by
  // asking PartyGetActiveCharacter.
  UpdateSelectionFx(character);
}

void PartySetFocus(NPC_c* character) {
  if (!Usable(character)) return;
  // The character's own bit is cleared as well, so setting it again below is always a change and
  // TellFlags is called without a comparison. A dead member can take the focus, since the test
  // above is Usable and not Living.
  for (NPC_c* member : g_Party) PartyClearFlags(member, NPC_PARTY_FOCUS);
  character->m_uPartyFlags |= NPC_PARTY_FOCUS;
  TellFlags(character);
  UpdateSelectionFx(character);
  PlayerCameraFocus(character);
}

void PartySelect(NPC_c* character, bool exclusive) {
  if (!Living(character)) return;
  // The character itself is deselected too and selected again below; keepLast is false because the
  // party may pass through a moment with nobody selected.
  if (exclusive)
    for (NPC_c* member : g_Party) PartyDeselect(member, false);
  PartySetFlags(character, NPC_PARTY_SELECTED);
  UpdateSelectionFx(character);
}

void PartyDeselect(NPC_c* character, bool keepLast) {
  if (!Usable(character) || (keepLast && CountSelected() <= 1)) return;
  PartyClearFlags(character, NPC_PARTY_SELECTED);
  UpdateSelectionFx(character);
  if (!(character->m_uPartyFlags & NPC_PARTY_ACTIVE)) return;
  // PartySetActive skips the dead and may be refused by the trade hook. When no candidate takes
  // the flag, the deselected member stays active.
  for (NPC_c* member : g_Party)
    if (member != character && Usable(member) && (member->m_uPartyFlags & NPC_PARTY_SELECTED))
      PartySetActive(member);
}

NPC_c* PartyGetActiveCharacter() {
  for (NPC_c* member : g_Party)
    if (Usable(member) && (member->m_uPartyFlags & NPC_PARTY_ACTIVE)) return member;
  return nullptr;
}

bool g_bPartyFollow = false;

int32_t PartyIndexOf(NPC_c* character) { return g_Party.Find(character); }

int32_t PartyCount() { return g_Party.Count(); }

NPC_c* PartyMember(int32_t index) { return index >= 0 && index < g_Party.Count() ? g_Party[index] : nullptr; }

NPC_c* PartyFindByName(const char* name) {
  if (!name) return nullptr;
  for (NPC_c* member : g_Party) {
    // A custom name hides the record name: a member that has one is not found by its record name.
    const char* own = member->m_szCustomName.Get()[0] ? member->m_szCustomName.Get() : member->m_szName.Get();
    if (std::strcmp(own, name) == 0) return member;
  }
  return nullptr;
}

bool PartyAnySelected() {
  for (NPC_c* member : g_Party)
    if (Living(member) && (member->m_uPartyFlags & NPC_PARTY_SELECTED)) return true;
  return false;
}

void PartyHideMember(NPC_c* character) {
  // The heir is the first living member in play in join order. Without one, the character keeps
  // its focus and active bits.
  NPC_c* heir = nullptr;
  for (NPC_c* member : g_Party)
    if (member != character && Living(member)) {
      heir = member;
      break;
    }
  if (heir) {
    // A copy taken before the handover, since PartySetFocus and PartySetActive below clear bits of
    // this same character.
    const uint8_t flags = character->m_uPartyFlags;
    if (Usable(character) && (flags & NPC_PARTY_FOCUS)) PartySetFocus(heir);
    if (flags & NPC_PARTY_ACTIVE) PartySetActive(heir);
    // A count of 1 while the character carries the bit means it is the only one selected.
    // Selecting the heir raises the count to 2, which lets the test below deselect the character;
    // without an heir it stays at 1 and the bit is kept.
    if ((flags & NPC_PARTY_SELECTED) && CountSelected() == 1) {
      PartySetFlags(heir, NPC_PARTY_SELECTED);
      UpdateSelectionFx(heir);
    }
  }
  if (Usable(character) && CountSelected() > 1) PartyDeselect(character, false);
  // Out of play it shows no marks, whatever bits it kept.
  ReleaseFx(character);
  if (g_PartyPortraitHooks.m_pfnRemove) g_PartyPortraitHooks.m_pfnRemove(character);
}

void PartyPortraitState(NPC_c* character, int32_t state) {
  if (character && g_PartyPortraitHooks.m_pfnSetState) g_PartyPortraitHooks.m_pfnSetState(character, state);
}

// The caller must have cleared m_bDugIn first, otherwise Usable fails and nothing is shown.
void PartyShowMember(NPC_c* character) {
  if (!Usable(character)) return;
  if (g_PartyPortraitHooks.m_pfnAdd) g_PartyPortraitHooks.m_pfnAdd(character);
  if (Living(character)) {
    PartySetFlags(character, NPC_PARTY_SELECTED);
    UpdateSelectionFx(character);
  }
  if (!AnyHas(NPC_PARTY_FOCUS)) PartySetFocus(character);
  // PartySetActive refuses the dead, so a dead member shown in a party without focus gets the
  // camera but not control.
  if (!AnyHas(NPC_PARTY_ACTIVE)) PartySetActive(character);
}

NPC_c* PartyGetFocus() {
  for (NPC_c* member : g_Party)
    if (Usable(member) && (member->m_uPartyFlags & NPC_PARTY_FOCUS)) return member;
  return nullptr;
}

NPC_c* PartyFindById(uint32_t networkId) {
  for (NPC_c* member : g_Party)
    if (member->m_uNetworkId == networkId) return member;
  return nullptr;
}

bool PartyIsActive(NPC_c* character) {
  return Usable(character) && (character->m_uPartyFlags & NPC_PARTY_ACTIVE);
}

bool PartyIsSelected(NPC_c* character) {
  return Usable(character) && (character->m_uPartyFlags & NPC_PARTY_SELECTED);
}

int32_t PartyCountSelected() { return CountSelected(); }

// The order is that of the portraits on the screen, not the join order of g_Party.
void PartyNextActive() {
  if (!g_PartyScreenHooks.m_pfnPortraitAt || !g_PartyScreenHooks.m_pfnPortraitCount) return;
  const int32_t count = g_PartyScreenHooks.m_pfnPortraitCount();
  if (count <= 0) return;
  NPC_c* active = PartyGetActiveCharacter();
  // The -1 also stays when the active member has no portrait; the first step then looks at place
  // (-1 + 1) % count = 0.
  int32_t from = -1;
  for (int32_t place = 0; active && place < count; ++place)
    if (g_PartyScreenHooks.m_pfnPortraitAt(place) == active) from = place;
  // Every other place once, the active member's own last; with none active, from the first.
  for (int32_t step = 1; step <= count; ++step) {
    // With 4 places and the active member at 2, the steps visit 3, 0, 1 and 2. An empty place
    // gives null, which Living rejects.
    NPC_c* next = g_PartyScreenHooks.m_pfnPortraitAt((from + step) % count);
    if (!Living(next) || !(next->m_uPartyFlags & NPC_PARTY_SELECTED)) continue;
    if (next != active) PartySetActive(next);
    return;
  }
}

namespace {
// The walk formation's places around its point, by member index (x, z).
constexpr float kFormation[][2] = {{0, 0}, {-1, -1}, {1, -1}, {-2, -2}, {0, -2}, {2, -2}};
constexpr float kTwoPi = 6.2831853f;
}  // namespace

D3DXVECTOR4 FormationPosition(int32_t index, const D3DXVECTOR4& direction, const D3DXVECTOR4& point) {
  float ox = 0.0f, oz = 0.0f;
  // An index outside the table keeps the offset (0, 0), so that member is sent to the point
  // itself.
  if (index >= 0 && index < static_cast<int32_t>(std::size(kFormation))) {
    ox = kFormation[index][0];
    oz = kFormation[index][1];
  }
  float yaw = 0.0f;
  const float length = std::sqrt(direction.x * direction.x + direction.z * direction.z);
  // A zero or non-finite length keeps the yaw at 0 and avoids dividing by it.
  if (std::isfinite(length) && length > 0.0f) {
    const float x = direction.x / length, z = direction.z / length;
    // Rounding can push z slightly past 1, where acos has no value, hence the clamp.
    yaw = std::acos(std::clamp(z, -1.0f, 1.0f));
    // acos covers only 0 to pi, so the left half is mirrored: direction (-1, 0) has z = 0, acos
    // gives pi/2, and the yaw becomes 3 pi/2.
    if (-x > 0.0f) yaw = kTwoPi - yaw;
  }
  // The offset turned about the vertical axis, as a rotation by the yaw turns (0, 0, 1) into the
  // direction.
  const float c = std::cos(yaw), s = std::sin(yaw);
  // For direction (1, 0) the yaw is pi/2, so c = 0 and s = 1, and the offset (-1, -1) lands at
  // (point.x - 1, point.z + 1): one behind and one to the side.
  const float x = point.x + ox * c + oz * s;
  const float z = point.z - ox * s + oz * c;
  return D3DXVECTOR4(x, WorldGetGroundHeight(x, z), z, 1.0f);
}

int32_t PartyMainHeroCall() {
  NPC_c* hero = PartyFindByName(g_EngineSettings.m_szClCharacter);
  return hero && hero->m_pRpgData ? hero->m_pRpgData->GetMoney() : 0;
}

namespace {
// Seconds to regain what is missing of a value at its rate; a dead value counts 90 % of the
// maximum as missing, a rate at or below 0 never regains anything.
float SecondsToRegain(float value, float maximum, float rate) {
  // With a maximum of 200 and a rate of 2, a value of 150 misses 50 and takes 25 seconds, while a
  // value of 0 misses 180 and takes 90.
  const float missing = value <= 0.0f ? 0.9f * maximum : maximum - value;
  // The negated comparisons also catch values that are no number, which would otherwise spread
  // into the party's result.
  if (!(missing > 0.0f) || !(rate > 0.0f)) return 0.0f;
  const float seconds = missing / rate;
  return std::isfinite(seconds) ? seconds : 0.0f;
}
}  // namespace

float PartyRestTime() {
  float seconds = 0.0f;
  for (NPC_c* member : g_Party) {
    const CharacterRpgData_i* data = member->m_pRpgData;
    if (member->m_bDugIn || !data) continue;
    // The largest time is taken, not the sum, because the members regain their values side by
    // side. Dead members count as well; only dug-in ones and those without data are skipped.
    seconds = std::max(
        seconds, SecondsToRegain(data->GetHealth(), data->GetMaxHealth(), data->GetHealthRegeneration()));
    if (data->GetMaxMana() > 0.0f)
      seconds = std::max(seconds,
                         SecondsToRegain(data->GetMana(), data->GetMaxMana(), data->GetManaRegeneration()));
  }
  // For example, 150 seconds give 150 / 3600 x 24 = 1.0.
  return seconds / 60.0f / 60.0f * 24.0f;
}
