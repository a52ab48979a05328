// ClientMessageRegistry.cpp -- the client's handler table: the 142 message ids the client accepts,
// each registered once, with the handlers of the groups built so far and, for the others, a
// handler that accepts its message and does nothing with it until its group's handlers come.
#include <iterator>

#include "net/ModuleGameNet.h"
#include "net/handlers/ClientCharacterHandlers.h"
#include "net/handlers/ClientMapHandlers.h"
#include "net/handlers/ClientMessageHandlers.h"

namespace {
// The ids of the client's handlers by catalogue group.
constexpr int32_t kClientMessageIds[] = {
    // Lobby.
    0,    // NET_MSG_NOTIFY
    132,  // NET_MSG_SERVER_CHALLENGE
    134,  // NET_MSG_PROFILE_DATA
    135,  // NET_MSG_PROFILE_SAVE_STATE
    144,  // NET_MSG_GAME_SAVE
    149,  // NET_MSG_PROFILE_AUTOSAVE
    153,  // NET_MSG_GAMES_DATA
    155,  // NET_MSG_GAME_FOUND
    157,  // NET_MSG_PLIST_DATA
    159,  // NET_MSG_CHATS_DATA
    161,  // NET_MSG_CHAT_CLIENT_DATA
    // Maps, travel, game flow and time.
    86,   // NET_MSG_MAP
    88,   // NET_MSG_MAP_GENERATED
    89,   // NET_MSG_BEFORE_NAVIGATE
    91,   // NET_MSG_NAVIGATE_MAP
    92,   // NET_MSG_NAVIGATE_MAP_FORCED
    93,   // NET_MSG_START_GAME
    94,   // NET_MSG_GAME_PAUSE
    96,   // NET_MSG_GAME_OVER_START
    97,   // NET_MSG_GAME_OVER_END
    123,  // NET_MSG_PORTAL_VISIT
    124,  // NET_MSG_PORTAL_SET_LOCK
    148,  // NET_MSG_GAMEPLAY_PAUSE
    170,  // NET_MSG_GAME_TIME_OF_DAY
    183,  // NET_MSG_TIMESHIFT
    190,  // NET_MSG_TELEPORT_REQUEST
    193,  // NET_MSG_WAR_FOG_RESPONSE
    // Client state and user interface.
    136,  // NET_MSG_CLIENT_VARIABLES
    137,  // NET_MSG_PLAYER_UI_STATE
    138,  // NET_MSG_CLIENT_UI_STATE
    140,  // NET_MSG_UI_WINDOW_OPEN
    141,  // NET_MSG_UI_MESSAGE_BOX
    142,  // NET_MSG_UI_SHOW_TIP
    179,  // NET_MSG_SHOW_TEXTBOX
    // Characters.
    19,   // NET_MSG_CHARACTER_PARTY_REMOVE
    20,   // NET_MSG_CHARACTER_PARTY_ADD
    21,   // NET_MSG_SET_CHILD
    22,   // NET_MSG_CHARACTER_SELECTION
    25,   // NET_MSG_CHARACTER_CREATE
    28,   // NET_MSG_CHARACTER_ALIGNMENT
    29,   // NET_MSG_CHARACTER_RESURRECT
    30,   // NET_MSG_CHARACTER_SCARYPOINTS
    31,   // NET_MSG_CHARACTER_SCORE
    36,   // NET_MSG_CHARACTER_GROUP
    37,   // NET_MSG_TEAM_SCORE
    39,   // NET_MSG_CHARACTER_HIDECORPSE
    40,   // NET_MSG_CHARACTER_DIE
    41,   // NET_MSG_CHARACTER_LEVELUP
    43,   // NET_MSG_CHARACTER_MAP_GOAWAY
    44,   // NET_MSG_CHARACTER_REMOVE
    45,   // NET_MSG_CHARACTER_TIMEOUT
    46,   // NET_MSG_CHARACTER_SETLIFETIME
    47,   // NET_MSG_CHARACTER_SETTRANSPARENCY
    48,   // NET_MSG_DISSOLVE
    50,   // NET_MSG_CHARACTER_CURE
    74,   // NET_MSG_CHARACTER_DIVIDE
    112,  // NET_MSG_CHARACTER_VARIATIONS
    113,  // NET_MSG_CHARACTER_DELAYS
    114,  // NET_MSG_STAT_INCREASE
    196,  // NET_MSG_AUTOASSIGN_STATS
    // Clicks, damage, brains, alerts and animation.
    15,   // NET_MSG_CHARACTER_CLICK
    17,   // NET_MSG_CHARACTER_CLICK_APPROVE
    18,   // NET_MSG_DAMAGE_INSTANT
    23,   // NET_MSG_CHARACTER_DIG
    24,   // NET_MSG_CHARACTER_DIGUP
    32,   // NET_MSG_CHARACTER_PUSHBRAIN
    33,   // NET_MSG_CHARACTER_POPBRAIN
    34,   // NET_MSG_CHARACTER_BRAIN_ACTIVATE
    35,   // NET_MSG_BRAINS
    171,  // NET_MSG_ALERT_GENERATOR
    173,  // NET_MSG_ALERT_CRY
    175,  // NET_MSG_PLAY_ANIMATION
    178,  // NET_MSG_SHOW_MISS
    180,  // NET_MSG_KNOCKBACK
    184,  // NET_MSG_BEHAVIOR_EVENT
    185,  // NET_MSG_FOLLOW_EVENT
    186,  // NET_MSG_PICKITEMS_EVENT
    // Items and trade.
    57,   // NET_MSG_ITEM_CREATE
    58,   // NET_MSG_ITEM_CREATE_INVENTORY
    100,  // NET_MSG_PICKDROP_ITEM
    101,  // NET_MSG_PICKDROP_FAILED
    102,  // NET_MSG_DROP_SPECIAL_ITEM
    103,  // NET_MSG_DESTROY_ITEM
    104,  // NET_MSG_SET_ITEM_COUNT
    105,  // NET_MSG_EQUIP_ITEM
    126,  // NET_MSG_TRADE_REQUEST
    127,  // NET_MSG_TRADE_ACCEPT_DENY
    128,  // NET_MSG_TRADE_ADDREMOVE_ITEM
    129,  // NET_MSG_TRADE_AGREE
    130,  // NET_MSG_TRADING_START
    // World objects and sight.
    64,  // NET_MSG_SPAWNPLACE_CHECKPOINT
    66,  // NET_MSG_CONTAINER_DESTROYED
    67,  // NET_MSG_CONTAINER_DESTROY_SILENT
    73,  // NET_MSG_MOVER_STATE
    76,  // NET_MSG_SEE_CHARACTER
    77,  // NET_MSG_SEE_ITEM
    78,  // NET_MSG_SEE_MAP
    // Spells, casts, projectiles and effects.
    1,    // NET_MSG_CAST_CREATE
    4,    // NET_MSG_CAST_DAMAGE_DONE
    5,    // NET_MSG_SELECT_SPELL
    6,    // NET_MSG_SPELLBOOK_CHANGE
    7,    // NET_MSG_SPELLBOOK_MEMORIZE
    8,    // NET_MSG_SPELLBOOK_SKILLSPELLPERK_POINTS
    9,    // NET_MSG_ATTACHED_CAST_DESTROY
    10,   // NET_MSG_ATTACHED_CAST_PERFORM_ACTION
    11,   // NET_MSG_ATTACHEDCAST_ENTER
    12,   // NET_MSG_ATTACHEDCAST_EXIT
    13,   // NET_MSG_ATTACHEDCAST_ATTACHED
    14,   // NET_MSG_ATTACHEDCAST_DETTACHED
    49,   // NET_MSG_PLAY_EFFECT
    83,   // NET_MSG_CAMERA_SHAKE
    106,  // NET_MSG_PROJECTILE_HIT
    107,  // NET_MSG_PROJECTILE_DESTROY
    108,  // NET_MSG_PROJECTILE_FLYBY
    109,  // NET_MSG_PROJECTILE_PRODUCECAST
    110,  // NET_MSG_SPELL_MEMORIZE
    111,  // NET_MSG_SPELL_COMBO_SET
    188,  // NET_MSG_GAME_EFFECT_CREATE
    // Scripts, dialogues, quests, events and markers.
    51,   // NET_MSG_SET_EXCLAMATION
    52,   // NET_MSG_RESET_EXCLAMATION
    53,   // NET_MSG_MARK_CHARACTER
    54,   // NET_MSG_UNMARK_CHARACTER
    55,   // NET_MSG_MARK_PLACE
    56,   // NET_MSG_UNMARK_PLACE
    75,   // NET_MSG_EVENT
    79,   // NET_MSG_PLAY_DIALOG
    80,   // NET_MSG_PLAY_FILLINGDIALOG
    82,   // NET_MSG_SHOW_DIALOG_TEXT
    85,   // NET_MSG_DIALOG_DECISION
    119,  // NET_MSG_QUEST_JOURNAL_OPEN
    120,  // NET_MSG_QUEST_JOURNAL_CLOSE
    121,  // NET_MSG_QUEST_JOURNAL_DESC
    122,  // NET_MSG_QUEST_JOURNAL_STATE
    162,  // NET_MSG_SCRIPT_TALKTO
    163,  // NET_MSG_SCRIPT_WALKTOPLACE
    164,  // NET_MSG_SCRIPT_FOLLOW
    165,  // NET_MSG_SCRIPT_WALKONROAD
    166,  // NET_MSG_SCRIPT_ATTACK
    167,  // NET_MSG_SCRIPT_CHAT
    168,  // NET_MSG_SCRIPT_CUSTOMCHARACTER
    169,  // NET_MSG_PLAYER_NOTEADD
    181,  // NET_MSG_SCRIPT_SETHOMEPOINT
};

// A message whose group's handler is still to come: unpacked, checked and logged by the
// dispatcher, then ignored.
class ClientMessagePending_c : public ClientMessage_c {
 public:
  explicit ClientMessagePending_c(int32_t id) : ClientMessage_c(id) {}
  void Execute(void*) override {}
};
}  // namespace

int32_t ClientMessageIdCount() { return static_cast<int32_t>(std::size(kClientMessageIds)); }

int32_t ClientMessageIdAt(int32_t index) {
  return index >= 0 && index < ClientMessageIdCount() ? kClientMessageIds[index] : -1;
}

void ClientRegisterMessageHandlers() {
  ClientRegisterLobbyHandlers();
  ClientRegisterMapHandlers();
  ClientRegisterBrainsHandler();
  ClientRegisterCharacterHandlers();
  ClientRegisterOrderHandlers();
  ClientRegisterStateHandlers();
  ClientRegisterSpellHandlers();
  ClientRegisterItemHandlers();
  ClientRegisterCastHandlers();
  ClientRegisterScriptHandlers();
  ClientRegisterWorldObjectHandlers();
  for (const int32_t id : kClientMessageIds)
    if (!GameNetGetClientMessage(id)) GameNetRegisterClientMessage(new ClientMessagePending_c(id));
}
