// NetLog.h -- the network log: six channels, one global level, and the network settings.
//
// Every network report is one line on a channel at a level: 0 errors, 1 connection steps, 2 the
// servers' client events and executed messages, 3 per-packet detail. A line of level L > 0 passes
// when L <= the level; a disabled channel's level-0 lines go to channel 0. A line is kept only on
// an enabled channel that has a queue (opened with NetLogOpenChannel), and is handed to the sink,
// if one is set, when the queues are drained; the system writes no log file. Outside text
// (names, messages) always goes into a line as an argument, never as its format. The queues lock
// every operation, so any thread may write; the level, the flags and the sink are set on the main
// thread.
#pragma once
#include <cstdarg>
#include <cstdint>

class NetworkMessage_c;

enum NetLogChannel_t : int32_t {
  NET_LOG_GENERAL = 0,           // "network.log"
  NET_LOG_CLIENT = 1,            // "netclient.log"
  NET_LOG_SERVER = 2,            // "netserver.log": the servers and the link
  NET_LOG_REPLICATE_CLIENT = 3,  // "repclient.log"
  NET_LOG_REPLICATE_SERVER = 4,  // "repserver.log"
  NET_LOG_SQL_CLIENT = 5,        // "sqlclient.log"
  NET_LOG_CHANNELS = 6,
};

// The longest line a channel keeps; longer lines are cut.
constexpr int32_t kNetLogLineSize = 12000;

void NetLogPrintf(int32_t channel, int32_t level, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
void NetLogPrintV(int32_t channel, int32_t level, const char* format, va_list args);
// A line of at most 1023 characters, logged as a tab and the text at level 2 on the handler's
// channel.
void NetLogHandlerPrintf(const NetworkMessage_c* handler, const char* format, ...)
    __attribute__((format(printf, 2, 3)));

void NetLogSetLevel(int32_t level);
int32_t NetLogGetLevel();
// The log level NetLogSetLevel keeps (read inline by the packing paths' level tests).
extern int32_t g_iNetLogLevel;
// True for a level below 1, else when the level is at most the log level.
inline bool NetLogLevelPasses(int32_t level) { return level < 1 || level <= g_iNetLogLevel; }
void NetLogEnableChannel(int32_t channel, bool on);
bool NetLogIsChannelEnabled(int32_t channel);
// On: gives the channel a queue if it has none. Off: drains and destroys its queue.
void NetLogOpenChannel(int32_t channel, bool on);
// The channel's name, "network.log" and the others; null outside 0..5.
const char* NetLogChannelName(int32_t channel);

// Where drained lines go (null: nowhere). The line is not terminated.
using NetLogSink_t = void (*)(int32_t channel, const char* line, int32_t length);
void NetLogSetSink(NetLogSink_t sink);
// Takes every waiting line out of the six queues and hands it to the sink.
void NetLogDrainAll();

// Applies "net_debug_level" (clamped to 0..3) and "net_debug_src": 0 or less turns channels 1 to 4
// off, 1 turns 1 and 2 on and 3 and 4 off, 2 or more turns all four on; 0 and 5 keep their state.
void ApplyNetConfig();
