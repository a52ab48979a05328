// NetPackets.cpp -- the networking seeds from the packet writers and the message packer.
#include "tools/NetPackets.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "net/GameNetTypes.h"
#include "net/ModuleGameNet.h"
#include "net/NetPacket.h"
#include "tools/NetFuzzInputs.h"
#include "tools/NetTestMessages.h"

namespace {
// Packs one record through the message module. The record arrives as a bare pointer without a
// size, so its type must match the descriptor entered under its m_uId.
std::vector<uint8_t> Pack(const void* record) {
  uint8_t bytes[kNetMaxPacketSize];
  GameNetBuffer_t buffer = GameNetWriteBuffer(1, bytes, sizeof(bytes));
  // A failure gives an empty packet, which NetTestMessagePackets still pushes, so positions in its
  // list stay fixed.
  if (!GameNetPackMessage(record, &buffer)) return {};
  return std::vector<uint8_t>(bytes, bytes + buffer.m_iPosition);
}

// The writer's return value is the packet's length, and only that part of the buffer is copied.
std::vector<uint8_t> Login(const char* name) {
  uint8_t bytes[258];
  return std::vector<uint8_t>(bytes, bytes + WriteLoginPacket(name, bytes));
}

// The writer is not told the tag and gets the same start of the buffer, so the tag set here counts
// only as long as the writer leaves byte 0 alone.
std::vector<uint8_t> Chat(uint8_t tag, const char* name, const char* text) {
  uint8_t bytes[kNetMaxPacketSize];
  bytes[0] = tag;
  // Null text must skip strlen, which is undefined for null, and is passed on with length 0.
  const int32_t size = WriteChatPacket(name, text, text ? static_cast<int32_t>(std::strlen(text)) : 0, bytes);
  return std::vector<uint8_t>(bytes, bytes + size);
}

// Builds tag, length byte and characters with no terminator: "general" takes 9 bytes and an empty
// name 2. The length has one byte, so names must stay within 255 characters.
std::vector<uint8_t> ChatName(uint8_t tag, const char* name) {
  const size_t length = std::strlen(name);
  std::vector<uint8_t> bytes(2 + length);
  bytes[0] = tag, bytes[1] = static_cast<uint8_t>(length);
  std::copy(name, name + length, bytes.begin() + 2);
  return bytes;
}

// A link stream of the packets: each one after its 2-byte big-endian length.
std::vector<uint8_t> Stream(uint8_t capacityCode, uint8_t chunkCode,
                            const std::vector<std::vector<uint8_t>>& packets) {
  std::vector<uint8_t> bytes = {capacityCode, chunkCode};
  for (const std::vector<uint8_t>& packet : packets) {
    // The length counts the packet without its own two bytes: 300 bytes are announced as 01 2C.
    // Packets must stay below 65536 bytes.
    bytes.push_back(static_cast<uint8_t>(packet.size() >> 8));
    bytes.push_back(static_cast<uint8_t>(packet.size() & 0xFF));
    bytes.insert(bytes.end(), packet.begin(), packet.end());
  }
  return bytes;
}

// A type header and the value written by that type.
std::vector<uint8_t> Value(NetFuzzTypeHeader_t header, const void* value) {
  // The type is made by the same function the header is meant for, so the bytes written here fit
  // the type that a reader makes from the copied header.
  int32_t size = 0;
  GameNetType_c* owned = nullptr;
  GameNetType_c* type = NetFuzzMakeType(header, &size, &owned);
  uint8_t wire[4096];
  GameNetBuffer_t buffer = GameNetWriteBuffer(0, wire, sizeof(wire));
  const bool written = type->Write(value, size, &buffer);
  // Deleted before the result is tested, so both ways out free a configured type; for a shared
  // type the pointer is null and nothing happens. The type must not be used after this.
  delete owned;
  // An empty result marks a failed write, and AddValueSeeds drops it.
  if (!written) return {};
  std::vector<uint8_t> bytes(sizeof(header));
  std::memcpy(bytes.data(), &header, sizeof(header));
  bytes.insert(bytes.end(), wire, wire + buffer.m_iPosition);
  return bytes;
}

// The string size code 255 declares 256 bytes, the size of the sample's m_szText. What p0 to p2
// mean depends on the kind, and float parameters must come through FloatBits.
NetFuzzTypeHeader_t Header(uint8_t kind, uint8_t count = 0, uint32_t p0 = 0, uint32_t p1 = 0,
                           uint32_t p2 = 0) {
  return {kind, 255, count, 0, {p0, p1, p2}};
}

// Copying keeps the bits where a cast would convert the number: 1.0f becomes 0x3F800000, not 1.
uint32_t FloatBits(float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof(bits));
  return bits;
}

void AddValueSeeds(std::vector<NetSeed_t>& seeds) {
  auto add = [&seeds](const char* name, std::vector<uint8_t> bytes) {
    // The seed keeps its own string, so a name from a temporary's c_str() is good enough.
    if (!bytes.empty()) seeds.push_back({"GameNetType", name, std::move(bytes)});
  };
  const NetTestEverything_t sample = NetTestEverythingSample();
  // The position becomes the file name, so int32_3.bin holds 128. The full-range array below reads
  // elements 10 and 11, so the two extremes must stay there.
  const int32_t ints[] = {-1, 0, 127, 128, -65, 1000, 1024, -2049, 524288, 134217728, INT32_MAX, INT32_MIN};
  for (size_t i = 0; i < sizeof(ints) / sizeof(ints[0]); ++i)
    add(("int32_" + std::to_string(i) + ".bin").c_str(), Value(Header(NET_FUZZ_INT32), &ints[i]));
  add("byte.bin", Value(Header(NET_FUZZ_BYTE), &sample.m_uByte));
  add("word.bin", Value(Header(NET_FUZZ_WORD), &sample.m_uWord16));
  add("dword.bin", Value(Header(NET_FUZZ_DWORD), &sample.m_uWord32));
  add("float.bin", Value(Header(NET_FUZZ_FLOAT), &sample.m_fValue));
  add("double.bin", Value(Header(NET_FUZZ_DOUBLE), &sample.m_dValue));
  add("vector3.bin", Value(Header(NET_FUZZ_VECTOR3), sample.m_afPosition));
  add("bool.bin", Value(Header(NET_FUZZ_BOOL), &sample.m_bFlag));
  add("string.bin", Value(Header(NET_FUZZ_STRING), sample.m_szText));
  add("password.bin", Value(Header(NET_FUZZ_PASSWORD), &sample.m_Password));
  // A digest that never had a text set, as the counterpart of the sample's password.
  Sha1Digest_c absent;
  add("password_absent.bin", Value(Header(NET_FUZZ_PASSWORD), &absent));
  add("event.bin", Value(Header(NET_FUZZ_EVENT), &sample.m_Event));
  add("note.bin", Value(Header(NET_FUZZ_NOTE), &sample.m_uNote));
  add("stats.bin", Value(Header(NET_FUZZ_STATS), &sample.m_uStat));
  add("class.bin", Value(Header(NET_FUZZ_CLASS), &sample.m_uClass));
  add("subclass.bin", Value(Header(NET_FUZZ_SUBCLASS), &sample.m_uSubclass));
  const int32_t ranged = 30000;
  add("varint.bin", Value(Header(NET_FUZZ_VARINT, 0, 32767), &ranged));
  // The sample's values run from -2000 to 2000 in thousands and so touch both ends of the range.
  // The cast keeps the bits of the negative minimum, which NetFuzzMakeType copies back into a
  // signed number.
  add("int_array.bin",
      Value(Header(NET_FUZZ_INT_ARRAY, 5, static_cast<uint32_t>(-2000), 2000), sample.m_aiInts));
  // INT32_MAX and INT32_MIN under the widest range, whose span of 2^32 - 1 does not fit a signed
  // 32-bit number.
  add("int_array_full.bin",
      Value(Header(NET_FUZZ_INT_ARRAY, 2, static_cast<uint32_t>(INT32_MIN), INT32_MAX), &ints[10]));
  add("bool_array.bin", Value(Header(NET_FUZZ_BOOL_ARRAY, 10), sample.m_abFlags));
  const float floats[3] = {0.0f, 0.5f, 1.0f};
  // The step does not divide the range: 0.5 lies between the steps 0.4 and 0.8, and the maximum
  // 1.0 is two and a half steps up.
  add("float_array.bin",
      Value(Header(NET_FUZZ_FLOAT_ARRAY, 3, FloatBits(0.0f), FloatBits(1.0f), FloatBits(0.4f)), floats));
  // A step of 0 describes no grid of values at all, so this takes the type's other case.
  add("float_array_raw.bin",
      Value(Header(NET_FUZZ_FLOAT_ARRAY, 3, FloatBits(-1.0f), FloatBits(1.0f), FloatBits(0.0f)), floats));
}

// The wire bytes here are spelled out by hand instead of coming from the types. The second byte,
// 255, again declares a string of 256 bytes.
void AddClassSeeds(std::vector<NetSeed_t>& seeds) {
  auto add = [&seeds](const char* name, uint8_t kind, std::vector<uint8_t> wire) {
    std::vector<uint8_t> bytes = {kind, 255};
    bytes.insert(bytes.end(), wire.begin(), wire.end());
    seeds.push_back({"NetMsgClass", name, std::move(bytes)});
  };
  add("bool.bin", 0, {1});
  // The number 1000, in the same two bytes that end the packed divide message.
  add("int32.bin", 1, {0x83, 0xE8});
  add("string.bin", 2, {5, 'h', 'e', 'l', 'l', 'o'});
  add("byte.bin", 3, {0x7F});
  add("word.bin", 4, {0x34, 0x12});
  add("dword.bin", 5, {0xEF, 0xBE, 0xAD, 0xDE});
  // Read as little-endian 0x3FC00000, this is 1.5; the double after it is -1.0.
  add("float.bin", 6, {0, 0, 0xC0, 0x3F});
  add("double.bin", 7, {0, 0, 0, 0, 0, 0, 0xF0, 0xBF});
  add("guid.bin", 8, std::vector<uint8_t>(16, 0xA5));
  add("vector3.bin", 9, std::vector<uint8_t>(12, 0));
}
}  // namespace

// The order is fixed: MakeNetSeeds names the packets by position and takes the first one as its
// game message.
std::vector<std::vector<uint8_t>> NetTestMessagePackets() {
  std::vector<std::vector<uint8_t>> packets;
  // Byte 4A of the packed form is the id, 74.
  NetTestDivide_t divide{NET_TEST_DIVIDE, 1000, 1};
  packets.push_back(Pack(&divide));
  // Two of the four argument slots are counted; the others are zero.
  NetTestNoteAdd_t note{NET_TEST_NOTE_ADD, 5, -1, 2, {1, 2}};
  packets.push_back(Pack(&note));
  NetTestEmpty_t empty{NET_TEST_EMPTY};
  packets.push_back(Pack(&empty));
  NetTestNineFlags_t nine{NET_TEST_NINE_FLAGS, {1, 0, 1, 0, 1, 0, 1, 0, 1}};
  packets.push_back(Pack(&nine));
  NetTestTenFlags_t ten{NET_TEST_TEN_FLAGS, "Warrior", {1, 1, 0, 0, 1, 0}, 7, {0, 1, 1, 0}};
  packets.push_back(Pack(&ten));
  NetTestLobbyRequest_t request{NET_TEST_LOBBY_REQUEST, "all"};
  packets.push_back(Pack(&request));
  NetTestEverything_t everything = NetTestEverythingSample();
  packets.push_back(Pack(&everything));
  return packets;
}

std::vector<NetSeed_t> MakeNetSeeds() {
  std::vector<NetSeed_t> seeds;
  const std::vector<std::vector<uint8_t>> messages = NetTestMessagePackets();
  const char* const messageNames[] = {"divide",    "note_add",      "empty",     "nine_flags",
                                      "ten_flags", "lobby_request", "everything"};
  // Each message goes to all three sides, also those that may have no use for it: 7 messages make
  // 21 seeds, and divide_2.bin is the lobby's.
  for (size_t i = 0; i < messages.size(); ++i) {
    for (uint8_t side = 0; side < 3; ++side) {
      std::vector<uint8_t> bytes = {side};
      bytes.insert(bytes.end(), messages[i].begin(), messages[i].end());
      seeds.push_back(
          {"GameNetDispatch", std::string(messageNames[i]) + "_" + std::to_string(side) + ".bin", bytes});
    }
  }

  // The names below pair with these by position. Null chat strings and an empty channel name cover
  // the shortest forms.
  const std::vector<std::vector<uint8_t>> packets = {
      Login("Morquist client"),
      {NET_PACKET_LOGOUT, 1},
      Chat(NET_PACKET_CHAT, "lobby", "Hello, \xE9t\xE9"),
      Chat(NET_PACKET_PRIVATE_MESSAGE, "friend", "psst"),
      Chat(NET_PACKET_CHAT, nullptr, nullptr),
      ChatName(NET_PACKET_JOIN_CHAT, "general"),
      ChatName(NET_PACKET_LEAVE_CHAT, ""),
  };
  const char* const packetNames[] = {"login", "logout", "chat", "private", "chat_empty", "join", "leave"};
  for (size_t i = 0; i < packets.size(); ++i)
    seeds.push_back({"NetPacket", std::string(packetNames[i]) + ".bin", packets[i]});
  seeds.push_back({"NetPacket", "game_message.bin", messages[0]});

  std::vector<std::vector<uint8_t>> traffic = packets;
  traffic.insert(traffic.end(), messages.begin(), messages.end());
  // The same 14 packets go into both traffic seeds; only the two leading code bytes differ.
  seeds.push_back({"NetQueue", "traffic_large.bin", Stream(255, 0, traffic)});
  seeds.push_back({"NetQueue", "traffic_small.bin", Stream(3, 7, traffic)});
  // The empty packet becomes a bare length 00 00 between login and logout, so a reader has to step
  // over a message without a body.
  std::vector<uint8_t> withEmpty = Stream(16, 3, {packets[0], {}, packets[1]});
  seeds.push_back({"NetQueue", "zero_entry.bin", withEmpty});

  AddValueSeeds(seeds);
  AddClassSeeds(seeds);
  return seeds;
}

bool WriteNetSeeds(const std::string& folder) { return WriteSeedFiles(folder, MakeNetSeeds()); }

bool WriteSeedFiles(const std::string& folder, const std::vector<NetSeed_t>& seeds) {
  for (const NetSeed_t& seed : seeds) {
    const std::filesystem::path directory = std::filesystem::path(folder) / seed.m_sCorpus;
    std::error_code error;
    // The error code is not looked at: without its folder the file cannot be opened, and the
    // stream test below returns false.
    std::filesystem::create_directories(directory, error);
    std::ofstream out(directory / seed.m_sName, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(seed.m_Bytes.data()),
              static_cast<std::streamsize>(seed.m_Bytes.size()));
    // Stops at the first failure; files written before it stay.
    if (!out) return false;
  }
  return true;
}
