// MakeScriptSeeds.cpp -- writes the packet seeds of the script, dialogue, quest, event and marker
// messages and of the client state, cheat and logout messages into a folder, one subfolder per
// fuzz target (tests/corpus holds them): ClientPacket, a logged-in client's stream of every
// message of the family the client takes, whose notes include one of an unknown priority (the
// fuzz target's table holds it); GameServerPackets, streams of 2-byte little-endian lengths and
// message packets sent by the client of the fuzz target's game, whose hero has the network id 0.
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "net/GameNetClientStateMessages.h"
#include "net/GameNetLobbyMessages.h"
#include "net/GameNetScriptMessages.h"
#include "net/ModuleGameNet.h"
#include "tools/ClientFuzzInputs.h"
#include "tools/MessageSeeds.h"

namespace {
using Bytes = std::vector<uint8_t>;

constexpr int32_t kHero = 0;

NetMsgScriptEvent_t Event(const char* name, std::initializer_list<std::pair<int32_t, uint32_t>> arguments) {
  NetMsgScriptEvent_t event = {};
  event.m_uId = NET_MSG_EVENT;
  std::snprintf(event.m_Event.m_szName, sizeof(event.m_Event.m_szName), "%s", name);
  for (const auto& [type, value] : arguments) {
    event.m_aiTypes[event.m_iTypeCount++] = type;
    event.m_auValues[event.m_iValueCount++] = value;
  }
  return event;
}

std::vector<NetSeed_t> MakeSeeds() {
  // Both ways.
  const NetMsgScriptEvent_t event = Event("lever_pulled", {{0, kHero}, {1, 0x3F800000u}, {2, 1}, {3, 7}});
  const NetMsgDialogDecision_t decision = {NET_MSG_DIALOG_DECISION, 1, "smith_has_ore", kHero, -1};
  // To the client: one of each message it takes.
  const NetMsgPlayDialog_t dialog = {NET_MSG_PLAY_DIALOG, -1, kHero, 0};
  const NetMsgFillingDialog_t filling = {NET_MSG_PLAY_FILLINGDIALOG, kHero, -1, 0, 1};
  const NetMsgText_t text = {NET_MSG_SHOW_DIALOG_TEXT, "Halt!"};
  const NetMsgQuestJournal_t open = {NET_MSG_QUEST_JOURNAL_OPEN, kHero, 0, 10.0};
  const NetMsgQuestJournal_t close = {NET_MSG_QUEST_JOURNAL_CLOSE, kHero, 0, 11.0};
  const NetMsgQuestJournalDesc_t desc = {NET_MSG_QUEST_JOURNAL_DESC, kHero, 0, 0, 12.0, 1};
  const NetMsgQuestJournalState_t state = {NET_MSG_QUEST_JOURNAL_STATE, kHero, 0, 2, 13.0};
  const NetMsgScriptPair_t talk = {NET_MSG_SCRIPT_TALKTO, kHero, kHero, "brain", "talk"};
  const NetMsgScriptPlace_t walk = {NET_MSG_SCRIPT_WALKTOPLACE, kHero, "brain", "walk", "well"};
  const NetMsgScriptTarget_t follow = {NET_MSG_SCRIPT_FOLLOW, kHero, "brain", "follow", kHero};
  const NetMsgScriptPlace_t road = {NET_MSG_SCRIPT_WALKONROAD, kHero, "brain", "walk", "road"};
  const NetMsgScriptTarget_t attack = {NET_MSG_SCRIPT_ATTACK, kHero, "brain", "attack", kHero};
  const NetMsgScriptTarget_t chat = {NET_MSG_SCRIPT_CHAT, kHero, "brain", "chat", kHero};
  const NetMsgScriptPair_t custom = {NET_MSG_SCRIPT_CUSTOMCHARACTER, kHero, kHero, "brain", ""};
  const NetMsgScriptHomePoint_t home = {NET_MSG_SCRIPT_SETHOMEPOINT, kHero, "home"};
  const NetMsgPlayerNoteAdd_t note = {NET_MSG_PLAYER_NOTEADD, 0, 0, 2, {25, 0}};
  const NetMsgPlayerNoteAdd_t fatal = {NET_MSG_PLAYER_NOTEADD, 0, 1, 0, {}};
  const NetMsgCharacterMark_t exclamation = {NET_MSG_SET_EXCLAMATION, kHero, 0, 2};
  const NetMsgCharacterUnmark_t reset = {NET_MSG_RESET_EXCLAMATION, kHero, 0};
  const NetMsgCharacterMark_t mark = {NET_MSG_MARK_CHARACTER, kHero, 0, 1};
  const NetMsgCharacterUnmark_t unmark = {NET_MSG_UNMARK_CHARACTER, kHero, 0};
  const NetMsgMarkPlace_t place = {NET_MSG_MARK_PLACE, kHero, "old_mill", 1, 1};
  const NetMsgUnmarkPlace_t unplace = {NET_MSG_UNMARK_PLACE, kHero, "old_mill"};
  Bytes client = {1};  // logged in
  for (const void* record : std::initializer_list<const void*>{
           &event, &dialog, &filling, &text,    &decision,    &open,  &close,  &desc, &state,
           &talk,  &walk,   &follow,  &road,    &attack,      &chat,  &custom, &home, &note,
           &mark,  &unmark, &place,   &unplace, &exclamation, &reset, &fatal})
    ClientFuzzAppendPacket(&client, SeedMessage(record));
  // Events to the client's functions: every kind, an unknown initiator, refused counts and codes.
  const NetMsgScriptEvent_t bellDown = Event("bell_rung", {{0, kHero}, {1, 0x40000000u}, {3, 5}});
  const NetMsgScriptEvent_t strangerDown = Event("lever_pulled", {{0, 999}, {0, kHero}, {2, 1}});
  NetMsgScriptEvent_t unevenDown = Event("lever_pulled", {{3, 1}});
  unevenDown.m_iTypeCount = 0;
  const NetMsgScriptEvent_t codeDown = Event("bell_rung", {{0, kHero}, {7, 1}});
  Bytes events = {1};
  for (const void* record :
       std::initializer_list<const void*>{&bellDown, &strangerDown, &unevenDown, &codeDown})
    ClientFuzzAppendPacket(&events, SeedMessage(record));
  // To the game server.
  const NetMsgFillingDialog_t request = {NET_MSG_PLAY_FILLINGDIALOG_REQUEST, kHero, kHero, 0, 0};
  const NetMsgDialogFinished_t finished = {NET_MSG_DIALOG_FINISHED, kHero, -1, "smith_greeting", 2};
  NetMsgClientUiState_t ui = {};
  ui.m_uId = NET_MSG_CLIENT_UI_STATE;
  ui.m_iPortraitCount = kNetMsgPortraits;
  for (int32_t& id : ui.m_aiPortraits) id = -1;
  ui.m_aiPortraits[0] = kHero;
  const NetMsgClientVariables_t variable = {NET_MSG_CLIENT_VARIABLES, 1.0f, "bridge_open"};
  const NetMsgPlayerUiState_t player = {NET_MSG_PLAYER_UI_STATE, kHero, 1, 2, {1, 0, 0, 0, 0, 1}};
  NetMsgCameraInfo_t camera = {NET_MSG_CAMERA_INFO, kNetMsgCameraValues, {}, 100.0f};
  for (int i = 0; i < kNetMsgCameraValues; i += 5) camera.m_afValues[i] = 1.0f;
  const NetMsgCheat_t on = {NET_MSG_CHEAT_ON, kHero, 1, 1, 1};
  const NetMsgCheat_t off = {NET_MSG_CHEAT_OFF, kHero, 1, 0, 1};
  const NetMsgCheatGive_t give = {NET_MSG_CHEAT_GIVE, kHero, 4, 1, 1, 1, 1, 100, "sword", 1};
  const NetMsgEmpty_t logout = {NET_MSG_LOGOUT};
  // Events the fuzz game's functions and the hero's handler take: every kind of argument, a
  // character nobody has, no arguments, and counts and codes the server refuses.
  const NetMsgScriptEvent_t bell = Event("bell_rung", {{1, 0x40000000u}, {3, 5}});
  const NetMsgScriptEvent_t nobody = Event("lever_pulled", {{0, 999}, {2, 0}});
  const NetMsgScriptEvent_t bare = Event("lever_pulled", {});
  NetMsgScriptEvent_t uneven = Event("lever_pulled", {{3, 1}, {3, 2}});
  uneven.m_iValueCount = 1;
  const NetMsgScriptEvent_t badCode = Event("bell_rung", {{4, 1}});
  return {
      {"ClientPacket", "script_messages.bin", client},
      {"ClientPacket", "script_events.bin", events},
      {"GameServerPackets", "scripts.bin", SeedStream({&event, &request, &finished, &decision})},
      {"GameServerPackets", "client_state.bin", SeedStream({&ui, &variable, &player, &camera})},
      {"GameServerPackets", "cheats.bin", SeedStream({&on, &off, &give})},
      {"GameServerPackets", "logout_message.bin", SeedStream({&logout})},
      {"GameServerPackets", "events_to_functions_and_handlers.bin",
       SeedStream({&event, &bell, &nobody, &bare, &uneven, &badCode, &bell})},
  };
}
}  // namespace

int main(int argc, char** argv) { return MessageSeedMain(argc, argv, MakeSeeds); }
