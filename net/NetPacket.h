// NetPacket.h -- the packets of the link: their tags, the small text packets (login, logout,
// chat) with their writers, checks and copies, and the deadlines of the login exchange.
//
// A packet is one link message of 1 to 12000 bytes whose first byte is its tag. Texts in packets
// carry no terminator and at most 255 bytes. A receiver tests every text packet against its size
// before copying anything, and copies into 256-byte buffers that no length byte can overrun.
// Bytes are compared unsigned everywhere: a text byte passes when it is at least 0x20, so bytes
// 0x80-0xFF pass here as in message strings.
#pragma once
#include <cstdint>

#include "net/NetThreadQueue.h"

enum NetPacketTag_t : uint8_t {
  NET_PACKET_LOGIN = 0,                // [0][version][n][n text bytes]
  NET_PACKET_LOGOUT = 1,               // [1][reason]
  NET_PACKET_CHARACTER_REPLICATE = 2,  // [2][replicate body]
  NET_PACKET_ITEM_REPLICATE = 3,       // [3][replicate body]
  NET_PACKET_CHALLENGE_FIRST = 5,      // 5 to 9: the answers to a login challenge
  NET_PACKET_CHALLENGE_LAST = 9,
  NET_PACKET_CHAT = 10,             // [10][a][b][a bytes sender or channel][b bytes text]
  NET_PACKET_JOIN_CHAT = 11,        // [11][n][n bytes channel name]
  NET_PACKET_LEAVE_CHAT = 12,       // [12][n][n bytes channel name]
  NET_PACKET_PRIVATE_MESSAGE = 13,  // [13][a][b][a bytes name][b bytes text]
  NET_PACKET_GAME_MESSAGE = 14,     // [14][message id][fields]
  NET_PACKET_RAW_DATA = 15,         // [15][bytes]
};

constexpr int32_t kNetMaxPacketSize = kNetMaxMessageSize;
// The login packet's version, both ways.
constexpr uint8_t kNetLoginVersion = 1;
// The client's waits, engine clock seconds: for the link to come up, for the login answer (and
// the end of a challenge answer), for the server's logout packet.
constexpr double kNetClientConnectTimeout = 30.0;
constexpr double kNetClientLoginTimeout = 30.0;
constexpr double kNetClientLogoutTimeout = 30.0;
// The server's wait for a newly connected client's login packet.
constexpr double kNetServerLoginTimeout = 3.0;
// The buffer of a copied packet text.
constexpr int32_t kNetPacketTextSize = 256;

// Writes [0][1][n][text] (n the text's length cut to 255) into a buffer of at least 258 bytes;
// returns the packet's size, n + 3.
int32_t WriteLoginPacket(const char* text, uint8_t* out);
// Size at least 3, n at least 1, size n + 3 and a printable text.
bool IsValidLoginPacket(int32_t size, const uint8_t* packet);
// Every byte is at least 0x20; true for length 0.
bool IsPrintableText(uint8_t length, const uint8_t* text);
// After the tag the caller has written at out[0]: a = the name's length cut to 255 (0 without a
// name), b = the text length cut to 255 (0 without a text or for a length below 1), the name and
// the text. Returns the packet's size, a + b + 3.
int32_t WriteChatPacket(const char* name, const char* text, int32_t textLength, uint8_t* out);
// Tags 10 and 13: size at least 3, size a + b + 3, every name and text byte printable.
bool IsValidChatPacket(int32_t size, const uint8_t* packet);
// Tags 11 and 12: size at least 2, size n + 2, every name byte printable (n may be 0).
bool IsValidChatNamePacket(int32_t size, const uint8_t* packet);
// Size 2 exactly.
bool IsValidLogoutPacket(int32_t size);
// As the client checks it: size at least 2 and a message id below 197.
bool IsValidGameMessagePacket(int32_t size, const uint8_t* packet);

// Copy the chat packet's name (a bytes from offset 3), its text (b bytes after the name) or the
// login packet's text (n bytes from offset 3) into a 256-byte buffer and terminate it. Nothing
// past the packet's size is read: what the size lacks is left out.
void ChatPacketName(const uint8_t* packet, int32_t size, char* out);
void ChatPacketText(const uint8_t* packet, int32_t size, char* out);
void LoginPacketText(const uint8_t* packet, int32_t size, char* out);
