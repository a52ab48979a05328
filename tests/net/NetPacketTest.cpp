// NetPacketTest.cpp -- the packet writers, the validity rules and the bounded text copies.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/NetPacket.h"

namespace {
using Bytes = std::vector<uint8_t>;

// Joins the numeric header bytes and the text that follows them. The tail is usually made from a
// literal, which ends at its first zero byte, so a zero has to go into the head instead.
Bytes Packet(std::initializer_list<uint8_t> head, const std::string& tail = "") {
  Bytes bytes(head);
  bytes.insert(bytes.end(), tail.begin(), tail.end());
  return bytes;
}
}  // namespace

TEST(NetPacketTest, TheLoginWriterCutsTheNameAt255) {
  // Three header bytes and the longest name of 255 bytes make 258, so the buffer has no spare byte
  // for a name that is not cut.
  uint8_t out[258];
  const std::string name(300, 'n');
  EXPECT_EQ(WriteLoginPacket(name.c_str(), out), 258);
  EXPECT_EQ(out[0], NET_PACKET_LOGIN);
  EXPECT_EQ(out[1], 1);
  EXPECT_EQ(out[2], 255);
  EXPECT_TRUE(IsValidLoginPacket(258, out));
  // 255 bytes of name and the terminator that the copy adds.
  char text[256];
  LoginPacketText(out, 258, text);
  EXPECT_EQ(std::string(text), name.substr(0, 255));
  // The writer accepts an empty name and writes the bare header, while the validity check refuses
  // such a packet, as the table in the next test shows.
  EXPECT_EQ(WriteLoginPacket("", out), 3);
  EXPECT_EQ(out[2], 0);
}

TEST(NetPacketTest, ValidityRules) {
  // The lengths in a packet must account for its size. A login has 3 bytes plus its name, a chat 3
  // plus both lengths, a join or leave 2 plus its name: {10, 2, 3} needs five more bytes, so
  // "mehey" passes and "mehe" fails. Control bytes are refused, but a byte above 0x7F such as E9
  // is accepted.
  const struct {
    const char* name;
    bool (*check)(int32_t, const uint8_t*);
    Bytes packet;
    bool valid;
  } cases[] = {
      {"login", IsValidLoginPacket, Packet({0, 1, 3}, "abc"), true},
      {"login of an empty name", IsValidLoginPacket, Packet({0, 1, 0}), false},
      {"login one byte longer", IsValidLoginPacket, Packet({0, 1, 3}, "abcd"), false},
      {"login one byte short", IsValidLoginPacket, Packet({0, 1, 3}, "ab"), false},
      {"login with a tab", IsValidLoginPacket, Packet({0, 1, 3}, "a\tb"), false},
      {"login with \xE9", IsValidLoginPacket, Packet({0, 1, 4}, "Ren\xE9"), true},
      {"login of two bytes", IsValidLoginPacket, Packet({0, 1}), false},
      {"chat", IsValidChatPacket, Packet({10, 2, 3}, "mehey"), true},
      {"chat of nothing", IsValidChatPacket, Packet({10, 0, 0}), true},
      {"chat shorter than its lengths", IsValidChatPacket, Packet({10, 2, 3}, "mehe"), false},
      {"chat with a control byte in the text", IsValidChatPacket, Packet({13, 1, 2}, "a\x01z"), false},
      {"chat of two bytes", IsValidChatPacket, Packet({10, 0}), false},
      {"join", IsValidChatNamePacket, Packet({11, 4}, "room"), true},
      {"join of an empty name", IsValidChatNamePacket, Packet({11, 0}), true},
      {"leave one byte longer", IsValidChatNamePacket, Packet({12, 1}, "ab"), false},
      {"leave of one byte", IsValidChatNamePacket, Packet({12}), false},
      {"game message", IsValidGameMessagePacket, Packet({14, 196}), true},
      {"game message of id 197", IsValidGameMessagePacket, Packet({14, 197}), false},
      {"game message without id", IsValidGameMessagePacket, Packet({14}), false},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    EXPECT_EQ(test.check(static_cast<int32_t>(test.packet.size()), test.packet.data()), test.valid);
  }
  // A logout is judged by its size alone, which must be exactly 2.
  EXPECT_TRUE(IsValidLogoutPacket(2));
  EXPECT_FALSE(IsValidLogoutPacket(3));
  EXPECT_FALSE(IsValidLogoutPacket(1));
  // A length of zero passes with a null pointer, so the text must not be read before the length is
  // looked at.
  EXPECT_TRUE(IsPrintableText(0, nullptr));
}

TEST(NetPacketTest, AChatOfA200ByteNameAndA100ByteTextIsCheckedOverAll300Bytes) {
  uint8_t out[kNetMaxPacketSize];
  // The test stores the tag itself, and the 303 that the writer returns counts it: 1 tag, 2 length
  // bytes, 200 and 100.
  out[0] = NET_PACKET_CHAT;
  const std::string name(200, 'n'), text(100, 't');
  ASSERT_EQ(WriteChatPacket(name.c_str(), text.data(), 100, out), 303);
  // The two lengths add up to 300, more than a byte holds. A sum kept in 8 bits would be 44, and
  // the check would stop long before the last text byte.
  EXPECT_TRUE(IsValidChatPacket(303, out));
  // 0x1F is the highest value below the space, so it tests the edge of the control range.
  out[302] = 0x1F;  // the last text byte
  EXPECT_FALSE(IsValidChatPacket(303, out));
  out[302] = 't';
  out[3] = 0x0A;  // the first name byte
  EXPECT_FALSE(IsValidChatPacket(303, out));
  out[3] = 'n';
  char copy[256];
  ChatPacketName(out, 303, copy);
  EXPECT_EQ(std::string(copy), name);
  ChatPacketText(out, 303, copy);
  EXPECT_EQ(std::string(copy), text);

  // No name, no text, or a text length below 1.
  EXPECT_EQ(WriteChatPacket(nullptr, "abc", 3, out), 6);
  // A null name counts as length 0, which leaves 3 header bytes and 3 of text.
  EXPECT_EQ(out[1], 0);
  // A null text counts as empty even though 5 is claimed: 3 header bytes and 2 of name.
  EXPECT_EQ(WriteChatPacket("me", nullptr, 5, out), 5);
  EXPECT_EQ(out[2], 0);
  EXPECT_EQ(WriteChatPacket("me", "abc", -2, out), 5);
  const std::string longText(400, 'x');
  // The text is cut at 255, the most its length byte can tell.
  EXPECT_EQ(WriteChatPacket("me", longText.data(), 400, out), 2 + 255 + 3);
}

TEST(NetPacketTest, CopiesReadNothingPastThePacket) {
  // Lengths that claim more than the packet holds: a 40-byte name in a 10-byte packet, a login
  // text of 200 bytes in a packet of 5.
  const Bytes chat = Packet({10, 40, 30}, "abcdefg");
  // The old content makes it visible if a copy returns without writing.
  char copy[256] = "unchanged";
  // Ten bytes less the header of three leave seven, so the claimed 40 is cut to those.
  ChatPacketName(chat.data(), static_cast<int32_t>(chat.size()), copy);
  EXPECT_EQ(std::string(copy), "abcdefg");
  // By its name length the text would start at 3 + 40 = 43, beyond the 10 bytes, so the result is
  // an empty string.
  ChatPacketText(chat.data(), static_cast<int32_t>(chat.size()), copy);
  EXPECT_EQ(std::string(copy), "");
  const Bytes login = Packet({0, 1, 200}, "hi");
  // Two of the claimed 200 bytes are in the packet, and only those are copied.
  LoginPacketText(login.data(), static_cast<int32_t>(login.size()), copy);
  EXPECT_EQ(std::string(copy), "hi");
  const Bytes tiny = {10};
  // This packet ends before its length bytes, and the copy must still leave a terminated string.
  ChatPacketText(tiny.data(), 1, copy);
  EXPECT_EQ(std::string(copy), "");
}
