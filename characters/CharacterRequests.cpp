// CharacterRequests.cpp -- the requests a simulated character sends to the server.
#include "characters/CharacterRequests.h"

#include <cctype>
#include <cstdio>

#include "characters/NPC.h"
#include "net/FillingDialogs.h"
#include "net/GameClient.h"
#include "net/GameNetOrderMessages.h"
#include "net/GameNetScriptMessages.h"
#include "net/GameNetSpellMessages.h"

namespace {
// Requests are this client's to send for the characters it simulates.
bool MaySend(const NPC_c* character) { return character && !character->m_bNetworkManaged && g_pGameClient; }

// A missing character travels as -1.
int32_t IdOrNone(NPC_c* character) { return character ? NPC_c::IdOf(character) : -1; }

// Only the sender must pass MaySend; the target may be null. True means the message was handed to
// the client, not that the server granted it.
bool SendPair(uint32_t id, NPC_c* character, NPC_c* target) {
  if (!MaySend(character)) return false;
  NetMsgObjectPair_t pair = {id, NPC_c::IdOf(character), IdOrNone(target)};
  g_pGameClient->SendMessage(&pair);
  return true;
}
}  // namespace

bool RequestFillingDialog(NPC_c* character, NPC_c* listener, const char* dialog) {
  // MaySend comes first because it turns away a null character before CanAct is called on it.
  if (!MaySend(character) || !character->CanAct() || !dialog) return false;
  char key[64];
  size_t n = 0;
  // The bound leaves one byte for the terminator, so names are lowered and cut to 63 characters.
  // The cast to unsigned char matters because tolower is undefined for negative values other than
  // EOF.
  for (; dialog[n] && n + 1 < sizeof(key); ++n)
    key[n] = static_cast<char>(std::tolower(static_cast<unsigned char>(dialog[n])));
  key[n] = 0;
  const FillingDialog_t* entry = FindFillingDialog(key);
  // An unknown dialog sends nothing and leaves the pending count alone.
  if (!entry) return false;
  NetMsgFillingDialog_t request = {};
  request.m_uId = NET_MSG_PLAY_FILLINGDIALOG_REQUEST;
  request.m_iListener = IdOrNone(listener);
  request.m_iSpeaker = NPC_c::IdOf(character);
  request.m_iDialog = entry->m_iIndex;
  request.m_bForce = 1;
  g_pGameClient->SendMessage(&request);
  // Counted only once the request has been sent; every early return above leaves it unchanged.
  ++character->m_iPendingTalkRequests;
  return true;
}

bool RequestAlertCry(NPC_c* character, NPC_c* target) {
  return SendPair(NET_MSG_ALERT_CRY_REQUEST, character, target);
}

bool RequestAlertGenerator(NPC_c* character, NPC_c* target) {
  return SendPair(NET_MSG_ALERT_GENERATOR_REQUEST, character, target);
}

bool RequestPlayAnimation(NPC_c* character, uint32_t code, bool first, bool second, float value) {
  if (!MaySend(character)) return false;
  NetMsgPlayAnimation_t request = {};
  request.m_uId = NET_MSG_PLAY_ANIMATION_REQUEST;
  request.m_iInitiator = NPC_c::IdOf(character);
  request.m_uAnimation = code;
  request.m_bFirstFlag = first ? 1 : 0;
  request.m_bSecondFlag = second ? 1 : 0;
  request.m_fTime = value;
  g_pGameClient->SendMessage(&request);
  return true;
}

bool RequestClick(NPC_c* clicked, NPC_c* clicker) {
  // The clicker is the sender, so it must be able to act and passes MaySend inside SendPair. A
  // null clicked character is refused here, since SendPair would send it as -1.
  if (!clicked || !clicker || !clicker->CanAct()) return false;
  return SendPair(NET_MSG_CHARACTER_CLICK, clicker, clicked);
}

bool RequestPlayEffect(NPC_c* character, NPC_c* target, const char* effect) {
  // Unlike the pair requests, this one needs a target.
  if (!MaySend(character) || !target) return false;
  NetMsgPlayEffect_t request = {};
  request.m_uId = NET_MSG_PLAY_EFFECT;
  request.m_iOwner = NPC_c::IdOf(character);
  request.m_iTarget = NPC_c::IdOf(target);
  // snprintf cuts a long name to the field and still terminates it; a null name is sent as empty.
  std::snprintf(request.m_szEffectName, sizeof(request.m_szEffectName), "%s", effect ? effect : "");
  g_pGameClient->SendMessage(&request);
  return true;
}

namespace {
// The spell at page 0, index 0 is cast at once; every other plays its cast animation first.
bool IsAnimatedCast(int32_t page, int32_t index) { return page != 0 || index != 0; }

// Casts go through StartCast instead of a message built here, so this does not ask for a game
// client as MaySend does.
bool MayCast(NPC_c* character) { return character && !character->m_bNetworkManaged && character->CanCast(); }

bool DelayRunning(const NPC_c* character, int32_t page, int32_t index) {
  // The range tests must precede the array access. A page or index out of range counts as having
  // no delay, which leaves the decision to StartCast.
  return page >= 0 && page < kCharacterSpellPages && index >= 0 && index < kCharacterSpellsPerPage &&
         character->m_aafSpellDelays[0][page][index] > 0.0f;
}
}  // namespace

bool CastSelectedSpell(NPC_c* character, const D3DXVECTOR4& aim, NPC_c* target) {
  if (!MayCast(character)) return false;
  // Having nothing selected counts as success, so true does not prove that a cast began.
  if (!character->HasSelectedSpell()) return true;
  const int32_t page = character->m_aiSelectedSpell[0], index = character->m_aiSelectedSpell[1];
  // This delay test is made only for the selected spell; CastSpell passes straight on to
  // StartCast.
  if (DelayRunning(character, page, index)) return false;
  return character->StartCast(page, index, target, false, IsAnimatedCast(page, index), false, false,
                              character->GetEyePosition(), aim);
}

bool CastSpell(NPC_c* character, int32_t page, int32_t index, NPC_c* target, const D3DXVECTOR4& aim) {
  if (!MayCast(character)) return false;
  // The fifth argument is false only for page 0, index 0; page 0, index 3 gives true.
  return character->StartCast(page, index, target, false, IsAnimatedCast(page, index), false, false,
                              character->GetEyePosition(), aim);
}
