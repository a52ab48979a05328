// CharacterSeeds.cpp -- the character, order and client-state seeds of the packet fuzz targets.
#include "tools/CharacterSeeds.h"

#include <climits>
#include <cmath>
#include <cstring>

#include "net/GameNetBrainsMessage.h"
#include "net/GameNetCharacterMessages.h"
#include "net/GameNetClientStateMessages.h"
#include "net/GameNetItemMessages.h"
#include "net/GameNetLobbyMessages.h"
#include "net/GameNetMapMessages.h"
#include "net/GameNetOrderMessages.h"
#include "net/ModuleGameNet.h"
#include "net/NetPacket.h"
#include "net/ServerReplicate.h"
#include "rpg/rpgCharacter.h"
#include "tools/ClientFuzzInputs.h"

// Builds network messages, packs them into packets and joins the packets into input streams for a
// client and a game server. Message packs one record; ClientStream and ServerStream add the
// framing that each side expects. MakeCharacterSeeds arranges the messages so that characters are
// created before others refer to them, and takes one server stream from MakeServerRefusalPackets,
// whose requests carry extreme or senseless values. WriteCharacterSeeds checks sizes first and
// writes files only when they pass.
const char kCharacterSeedTable[] =
    "@head;Class;level;StatPoints1;StatPoints99\n"
    "trader_jon;TRADER;5;0;0\n"
    "hero_ann;HERO;50;10;108\n"
    "wolf;INSECT;3;0;0\n";
const unsigned kCharacterSeedTableSize = sizeof(kCharacterSeedTable) - 1;

namespace {
using Bytes = std::vector<uint8_t>;

template <typename R>
Bytes Message(const R& record) {
  // Packing works in a buffer of the largest packet size, cut down afterwards to the bytes used.
  // The write buffer points into this vector, so the vector must not be resized before packing is
  // done.
  Bytes packet(kNetMaxPacketSize);
  GameNetBuffer_t buffer = GameNetWriteBuffer(1, packet.data(), kNetMaxPacketSize);
  // A record that cannot be packed gives an empty vector, not an error; WriteCharacterSeeds looks
  // for that among the refusal packets.
  if (!GameNetPackMessage(&record, &buffer)) return {};
  packet.resize(static_cast<size_t>(buffer.m_iPosition));
  return packet;
}

// The client's stream: its state byte (odd: logged in), then packets with big-endian lengths.
Bytes ClientStream(const std::vector<Bytes>& packets) {
  Bytes stream = {1};
  for (const Bytes& packet : packets) ClientFuzzAppendPacket(&stream, packet);
  return stream;
}

// The game server's stream: packets with little-endian lengths.
Bytes ServerStream(const std::vector<Bytes>& packets) {
  Bytes stream;
  for (const Bytes& packet : packets) {
    // Low byte first: a packet of 300 bytes gets the length bytes 44 and 1. Two bytes hold lengths
    // up to 65535.
    stream.push_back(static_cast<uint8_t>(packet.size() & 0xFF));
    stream.push_back(static_cast<uint8_t>(packet.size() >> 8));
    stream.insert(stream.end(), packet.begin(), packet.end());
  }
  return stream;
}

NetMsgCharacterCreate_t Create(int32_t id, int32_t record, bool party) {
  // Zeroed first, so fields that are not set below go out as zero and not as stray memory.
  NetMsgCharacterCreate_t r = {};
  r.m_uId = NET_MSG_CHARACTER_CREATE;
  r.m_iCharacter = id;
  // Character 1 has no parent and does not search; higher ids hang under character 1 and search.
  // Create(2, 2, false) gives parent 1, group 2 and search 1.
  r.m_iParent = id > 1 ? 1 : -1;
  r.m_iGroup = id;
  r.m_iRecord = record;
  r.m_iUniqueName = -1;
  r.m_bPartyMember = party ? 1 : 0;
  r.m_bSearch = id > 1 ? 1 : 0;
  r.m_fSearchRadius = 4.0f;
  r.m_iSpellSlot = 1;
  return r;
}
}  // namespace

std::vector<NetSeed_t> MakeCharacterSeeds() {
  std::vector<NetSeed_t> seeds;
  // The records are filled by position, so a field added in the middle of a message struct would
  // shift the values after it. Fields left off at the end become zero.
  const NetMsgCharacterValue_t die = {NET_MSG_CHARACTER_DIE, 2, 1};
  const NetMsgCharacterValue_t group = {NET_MSG_CHARACTER_GROUP, 2, 63};
  const NetMsgTeamScore_t team = {NET_MSG_TEAM_SCORE, 1, 4, 10};
  const NetMsgCharacterDelays_t delays = {NET_MSG_CHARACTER_DELAYS, 1, 15, 31, 1.0f, 0.0f};
  const NetMsgCharacterVariations_t variation = {NET_MSG_CHARACTER_VARIATIONS, 1, 7, 1, -1};
  const NetMsgCharacter_t remove = {NET_MSG_CHARACTER_REMOVE, 2};
  const NetMsgCharacter_t add = {NET_MSG_CHARACTER_PARTY_ADD, 1};
  const NetMsgCharacterSelection_t focus = {NET_MSG_CHARACTER_SELECTION, 1, NET_SELECTION_FOCUS};
  const NetMsgSetChild_t child = {NET_MSG_SET_CHILD, 2, 1, 1};
  // Characters 1 to 3 are created first because the later messages name 1 and 2. Character 2 dies
  // and is still given a group and a parent afterwards. It is removed twice, so the second removal
  // names a character that is already gone.
  seeds.push_back(
      {"ClientPacket", "characters",
       ClientStream({Message(Create(1, 1, true)), Message(Create(2, 2, false)), Message(Create(3, 0, false)),
                     Message(die), Message(group), Message(team), Message(delays), Message(variation),
                     Message(child), Message(focus), Message(add), Message(remove), Message(remove)})});

  const NetMsgObjectPair_t click = {NET_MSG_CHARACTER_CLICK, 1, 2};
  const NetMsgObjectPair_t approve = {NET_MSG_CHARACTER_CLICK_APPROVE, 1, 2};
  const NetMsgDamageInstant_t damage = {NET_MSG_DAMAGE_INSTANT, 2, 1, 6, 500.0f, 1, 1};
  NetMsgPushBrain_t push = {NET_MSG_CHARACTER_PUSHBRAIN, 2, "guard"};
  const NetMsgObject_t activate = {NET_MSG_CHARACTER_BRAIN_ACTIVATE, 2};
  const NetMsgObjectPair_t pop = {NET_MSG_CHARACTER_POPBRAIN, 2, -3};
  const NetMsgAlertGenerator_t alert = {NET_MSG_ALERT_GENERATOR, 1, 2, -1};
  const NetMsgObjectPair_t miss = {NET_MSG_SHOW_MISS, 2, 2};
  const NetMsgKnockback_t knock = {NET_MSG_KNOCKBACK, 2, {1.0f, 0.0f, 1.0f}};
  const NetMsgPlayAnimation_t animation = {NET_MSG_PLAY_ANIMATION, 2, 0x6B6C6177, 1, 0, 1.0f};
  // Only the message id is given; all the other fields are zero.
  const NetMsgEvent_t follow = {NET_MSG_FOLLOW_EVENT};
  const NetMsgBrains_t brains = {NET_MSG_BRAINS, 1, 0};
  // The order follows a course of play: a click before its approval, and a brain pushed, then
  // activated, then popped. Both characters the orders name are created at the front.
  seeds.push_back({"ClientPacket", "orders",
                   ClientStream({Message(Create(1, 1, true)), Message(Create(2, 2, false)), Message(click),
                                 Message(approve), Message(damage), Message(push), Message(activate),
                                 Message(pop), Message(alert), Message(miss), Message(knock),
                                 Message(animation), Message(follow), Message(brains)})});

  const NetMsgClientVariables_t variable = {NET_MSG_CLIENT_VARIABLES, 1.0f, "bridge_open"};
  NetMsgClientUiState_t ui = {};
  ui.m_uId = NET_MSG_CLIENT_UI_STATE;
  ui.m_iTrackedQuest = 3;
  ui.m_afCameraTarget[0] = 1.0f;
  // The count covers the two entries filled below, the second of which is -1 and names no
  // character.
  ui.m_iPortraitCount = 2;
  ui.m_aiPortraits[0] = 1;
  ui.m_aiPortraits[1] = -1;
  const NetMsgUiMessageBox_t box = {NET_MSG_UI_MESSAGE_BOX, "title", "text", "on_answer"};
  const NetMsgShowTextbox_t text = {NET_MSG_SHOW_TEXTBOX, 1, "25", "experience_text", "", 0xFFCD28};
  const NetMsgUiWindowOpen_t window = {NET_MSG_UI_WINDOW_OPEN, 0, 1, "btn_journal"};
  const NetMsgPlayerUiState_t player = {NET_MSG_PLAYER_UI_STATE, 1, 2, 3, {1, 1, 1, 0, 0, 0}};
  // The same message box is sent twice in a row, so the second arrives right behind the first.
  seeds.push_back({"ClientPacket", "interface",
                   ClientStream({Message(Create(1, 1, true)), Message(variable), Message(ui), Message(box),
                                 Message(box), Message(text), Message(window), Message(player)})});

  // The playing client's requests; the hero is character 0.
  const NetMsgCharacterValue_t align = {NET_MSG_CHARACTER_ALIGNMENT, 0, 2};
  const NetMsgCharacterValue_t experience = {NET_MSG_CHARACTER_EXP, 0, 40};
  const NetMsgStatIncrease_t stat = {NET_MSG_STAT_INCREASE, 0, 3, 1.0f};
  const NetMsgCharacterValue_t strategy = {NET_MSG_AUTOASSIGN_STATS, 0, 2};
  // The summon stands in the stream ahead of the requests that name character 1.
  const NetMsgCharacterCreateGame_t summon = {
      NET_MSG_CHARACTER_CREATE_GAME, 0, 2, -1, {1.0f, 0.0f, 1.0f}, 0, 0};
  const NetMsgCharacterCreateMap_t map = {NET_MSG_CHARACTER_CREATE_MAP, 9, 1, -1, ""};
  const NetMsgCharacter_t removeSummon = {NET_MSG_CHARACTER_REMOVE, 1};
  const NetMsgCharacter_t timeout = {NET_MSG_CHARACTER_TIMEOUT, 1};
  const NetMsgObjectPair_t request = {NET_MSG_CHARACTER_CLICK_REQUEST, 0, 1};
  const NetMsgObjectPair_t serverClick = {NET_MSG_CHARACTER_CLICK, 0, 1};
  const NetMsgObject_t dig = {NET_MSG_CHARACTER_DIG, 0};
  const NetMsgObject_t digUp = {NET_MSG_CHARACTER_DIGUP, 0};
  const NetMsgObjectPair_t cry = {NET_MSG_ALERT_CRY_REQUEST, 0, 1};
  // A copy of the client's animation record: the message id and the initiator change, the other
  // fields keep their values.
  NetMsgPlayAnimation_t play = animation;
  play.m_uId = NET_MSG_PLAY_ANIMATION_REQUEST;
  play.m_iInitiator = 0;
  const NetMsgBrains_t serverBrains = {NET_MSG_BRAINS, 1, 16};
  const NetMsgCharacter_t partyRemove = {NET_MSG_CHARACTER_PARTY_REMOVE, 0};
  // Character 1 is removed before its timeout arrives, so the timeout speaks of a character
  // already taken away. Removing character 0 from the party comes last, because most of the
  // requests before it are made in its name.
  seeds.push_back(
      {"GameServerPackets", "characters",
       ServerStream({Message(align), Message(experience), Message(stat), Message(strategy), Message(summon),
                     Message(map), Message(request), Message(serverClick), Message(cry), Message(play),
                     Message(removeSummon), Message(timeout), Message(dig), Message(digUp),
                     Message(serverBrains), Message(partyRemove)})});
  seeds.push_back({"GameServerPackets", "refusals.bin", ServerStream(MakeServerRefusalPackets())});
  return seeds;
}

// Returns bare packets without lengths; ServerStream adds those when the seed is made, and
// WriteCharacterSeeds calls this again to check each packet by itself. The order of the list
// matters, since some packets prepare the ground for later ones.
std::vector<std::vector<uint8_t>> MakeServerRefusalPackets() {
  // Stats raised past the free points or lowered, a strategy the window does not offer.
  const NetMsgStatIncrease_t fall = {NET_MSG_STAT_INCREASE, 0, 3, -400.0f};
  const NetMsgStatIncrease_t rise = {NET_MSG_STAT_INCREASE, 0, 1, 1.0e9f};
  // The value is 1073741824, a single high bit that still fits a positive 32-bit integer.
  const NetMsgCharacterValue_t strategy = {NET_MSG_AUTOASSIGN_STATS, 0, 1 << 30};
  // Gifts to the selected hero that would overflow its counts, twice.
  const NetMsgCharacterSelection_t select = {NET_MSG_CHARACTER_SELECTION, 0, NET_SELECTION_SELECTED};
  // Each INT_MAX is 2147483647, so adding it to a count of 1 already passes the 32-bit range. The
  // selection has to be sent before the gifts, as they go to whoever is selected.
  const NetMsgCheatGive_t give = {NET_MSG_CHEAT_GIVE, 0, INT_MAX, 0, INT_MAX, INT_MAX, INT_MAX, 0, "", 0};
  // Cheats for a summoned character and one that does not exist.
  const NetMsgCharacterCreateGame_t summon = {
      NET_MSG_CHARACTER_CREATE_GAME, 0, 2, -1, {2.0f, 0.0f, 2.0f}, 0, 0};
  // Aimed at character 1, so the summon goes ahead of it in the list.
  const NetMsgCheat_t on = {NET_MSG_CHEAT_ON, 1, 1, 1, 1};
  const NetMsgCheat_t off = {NET_MSG_CHEAT_OFF, 2, 1, 1, 1};
  // The clock turned, a map wider than the client's world, a money drop of nothing, a potion.
  const NetMsgRest_t rest = {NET_MSG_REST, 24, 0};
  const NetMsgMapProperties_t wide = {NET_MSG_MAP_PROPERTIES, 4096, 16, 0.0f, 0, ""};
  const NetMsgDropSpecialItem_t nothing = {NET_MSG_DROP_SPECIAL_ITEM, 0, 0, 0, {}, 0, 0};
  const NetMsgUseItem_t potion = {NET_MSG_USE_ITEM, 0, 0};
  // The party placed off the map, a camera that is no number.
  const NetMsgProfileAutosave_t autosave = {NET_MSG_PROFILE_AUTOSAVE, {1.0e30f, 0.0f, -5.0f}, 1, 0, 0, 0, 0};
  // The count is given as full while the array starts as zeros; the loop below fills it.
  NetMsgCameraInfo_t camera = {NET_MSG_CAMERA_INFO, kNetMsgCameraValues, {}, INFINITY};
  // Comparisons of less or greater with NAN are false, so a check of the form "below the minimum
  // or above the maximum" lets it through. A reader has to test for finite numbers explicitly.
  for (float& value : camera.m_afValues) value = NAN;
  std::vector<Bytes> packets = {Message(fall),   Message(rise),     Message(strategy), Message(select),
                                Message(give),   Message(give),     Message(summon),   Message(on),
                                Message(off),    Message(rest),     Message(wide),     Message(nothing),
                                Message(potion), Message(autosave), Message(camera)};
  // A character replicate of a character the client does not simulate.
  rpgCharacter_c stranger(1, "guard");
  ServerReplicateChar_c replicate(true);
  replicate.AppendEntry(&stranger, 0);
  // Build comes after the entry is added and before the data and size are read.
  replicate.Build();
  // The replicate is not a message record, so it does not go through Message: the packet is one
  // type byte followed by the built data. The bytes are copied, so the packet does not depend on
  // the local objects.
  Bytes packet = {NET_PACKET_CHARACTER_REPLICATE};
  packet.insert(packet.end(), replicate.GetData(), replicate.GetData() + replicate.GetSize());
  packets.push_back(packet);
  // Summons enough to use up team entries and ids faster than a game does.
  for (int i = 0; i < 40; ++i) packets.push_back(Message(summon));
  // The list ends with 56 packets: 15 messages, the replicate and 40 more summons, which with the
  // earlier one makes 41 summons.
  return packets;
}

bool WriteCharacterSeeds(const std::string& folder) {
  // All checks come before the writing, so a seed that is too short leaves no files behind from
  // this call. Four bytes are a two-byte server length and a packet of two bytes, the least a
  // refusal may have.
  const std::vector<NetSeed_t> seeds = MakeCharacterSeeds();
  for (const NetSeed_t& seed : seeds)
    if (seed.m_Bytes.size() < 4) return false;
  // Every refusal's message must pack, or the seed would hold an empty packet in its place.
  for (const std::vector<uint8_t>& packet : MakeServerRefusalPackets())
    if (packet.size() < 2) return false;
  return WriteSeedFiles(folder, seeds);
}
