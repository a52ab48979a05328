// NetLog.cpp -- the network log's channels, level test, line writer and drain.
#include "net/NetLog.h"

#include <algorithm>
#include <cstdio>

#include "core/ModuleQrnConfig.h"
#include "net/NetThreadQueue.h"
#include "net/NetworkMessage.h"

namespace {
// Formats log lines into per-channel queues and later drains them to a sink. A line passes the
// level test, then the channel's enabled flag picks its channel or, for errors, the general one,
// and it is queued only if that channel has been opened. Enabling and opening are separate steps,
// and both are needed before a line is kept. Draining empties the queues even when no sink is set,
// so the sink must be set beforehand for the lines to arrive anywhere.
struct NetLogChannelRecord_t {
  const char* m_pName;
  NetThreadCommonQueue_c* m_pQueue;
  uint8_t m_bEnabled;
};

// Indexed by channel number, so the rows must stay in the order of NetLogChannel_t.
NetLogChannelRecord_t g_aChannels[NET_LOG_CHANNELS] = {
    {"network.log", nullptr, 1},   {"netclient.log", nullptr, 1}, {"netserver.log", nullptr, 1},
    {"repclient.log", nullptr, 0}, {"repserver.log", nullptr, 0}, {"sqlclient.log", nullptr, 1},
};
NetLogSink_t g_pSink = nullptr;

bool ValidChannel(int32_t channel) { return channel >= 0 && channel < NET_LOG_CHANNELS; }

void WriteLine(int32_t channel, const char* format, va_list args) {
  NetLogChannelRecord_t& record = g_aChannels[channel];
  if (!record.m_bEnabled || !record.m_pQueue) return;
  char line[kNetLogLineSize + 1];
  int length = std::vsnprintf(line, sizeof(line), format, args);
  if (length < 0) return;
  // vsnprintf returns the untruncated length: a 15000-character line returns 15000 while the
  // buffer holds 12000, so the cap keeps Push inside the buffer. The terminator is not queued.
  record.m_pQueue->Push(line, std::min(length, kNetLogLineSize));
}

void DrainChannel(int32_t channel) {
  NetThreadCommonQueue_c* queue = g_aChannels[channel].m_pQueue;
  if (!queue) return;
  char line[kNetLogLineSize];
  for (int32_t length; (length = queue->Pop(line, sizeof(line))) != 0;)
    if (length > 0 && g_pSink) g_pSink(channel, line, length);
}
}  // namespace

int32_t g_iNetLogLevel = 0;

void NetLogPrintV(int32_t channel, int32_t level, const char* format, va_list args) {
  if (!NetLogLevelPasses(level) || !ValidChannel(channel)) return;
  // Only the enabled flag decides the fallback; an enabled channel without a queue loses its
  // lines, errors included.
  if (g_aChannels[channel].m_bEnabled)
    WriteLine(channel, format, args);
  else if (level <= 0)
    WriteLine(NET_LOG_GENERAL, format, args);
}

void NetLogPrintf(int32_t channel, int32_t level, const char* format, ...) {
  va_list args;
  va_start(args, format);
  NetLogPrintV(channel, level, format, args);
  va_end(args);
}

void NetLogHandlerPrintf(const NetworkMessage_c* handler, const char* format, ...) {
  char text[1024];
  va_list args;
  va_start(args, format);
  int length = std::vsnprintf(text, sizeof(text), format, args);
  va_end(args);
  if (length < 0) return;
  // The finished text goes in as an argument, so percent signs in it are not parsed again. The
  // level is tested only now, after the formatting work.
  NetLogPrintf(handler->GetLogChannel(), 2, "\t%s", text);
}

void NetLogSetLevel(int32_t level) { g_iNetLogLevel = level; }
int32_t NetLogGetLevel() { return g_iNetLogLevel; }

void NetLogEnableChannel(int32_t channel, bool on) {
  if (ValidChannel(channel)) g_aChannels[channel].m_bEnabled = on;
}

bool NetLogIsChannelEnabled(int32_t channel) {
  return ValidChannel(channel) && g_aChannels[channel].m_bEnabled;
}

void NetLogOpenChannel(int32_t channel, bool on) {
  if (!ValidChannel(channel)) return;
  NetLogChannelRecord_t& record = g_aChannels[channel];
  if (on) {
    // Opening an open channel keeps its queue and the lines waiting in it.
    if (!record.m_pQueue) record.m_pQueue = new NetThreadCommonQueue_c();
    return;
  }
  // Drained before the delete so that waiting lines still reach the sink.
  DrainChannel(channel);
  delete record.m_pQueue;
  record.m_pQueue = nullptr;
}

const char* NetLogChannelName(int32_t channel) {
  return ValidChannel(channel) ? g_aChannels[channel].m_pName : nullptr;
}

void NetLogSetSink(NetLogSink_t sink) { g_pSink = sink; }

void NetLogDrainAll() {
  for (int32_t channel = 0; channel < NET_LOG_CHANNELS; ++channel) DrainChannel(channel);
}

void ApplyNetConfig() {
  NetLogSetLevel(std::clamp(g_EngineSettings.m_iNetDebugLevel, 0, 3));
  const int32_t source = g_EngineSettings.m_iNetDebugSrc;
  const bool clientAndServer = source >= 1;
  const bool replication = source >= 2;
  // The flags are written both ways, so applying a lower setting turns channels off again.
  NetLogEnableChannel(NET_LOG_CLIENT, clientAndServer);
  NetLogEnableChannel(NET_LOG_SERVER, clientAndServer);
  NetLogEnableChannel(NET_LOG_REPLICATE_CLIENT, replication);
  NetLogEnableChannel(NET_LOG_REPLICATE_SERVER, replication);
}
