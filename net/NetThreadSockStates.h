// NetThreadSockStates.h -- the states of a datagram-transport connection: one static object each,
// holding no data.
//
// A client starts in the initial state (connection requests "qrn1"), a server in the serving
// state (replies "qrn2"); both then trade 8-byte handshakes in the connect state until each has
// the other's sequence number, and carry the stream in the working state. Closing sends the close
// packet and waits 3 s. The datagram state carries one unreliable message a datagram and pings.
#pragma once
#include <cstdint>

class NetThreadSocket_c;

class NetThreadSockState_c {
 public:
  constexpr NetThreadSockState_c() = default;
  virtual void Start(NetThreadSocket_c* connection) {}
  virtual void SendPending(NetThreadSocket_c* connection) {}
  virtual void Receive(NetThreadSocket_c* connection, const uint8_t* datagram, int32_t size);
  virtual void OnTimer(NetThreadSocket_c* connection) {}
  virtual void Hook(NetThreadSocket_c* connection) {}
  virtual void Abort(NetThreadSocket_c* connection);
  virtual const char* GetName() const = 0;
};

// What the handshake states share: the 2-second timer that repeats the step 12 times.
class NetThreadStreamHandshake_c : public NetThreadSockState_c {
 public:
  static constexpr int32_t kMaxRetries = 12;
  static constexpr double kRetryDelay = 2.0;
  void OnTimer(NetThreadSocket_c* connection) override;
  // Sends the state's packet once, counts a retry and schedules the next try; false (the
  // connection has failed) on a send error.
  bool Step(NetThreadSocket_c* connection);

 protected:
  virtual bool SendStep(NetThreadSocket_c* connection) = 0;
};

class NetThreadStreamInitial_c : public NetThreadStreamHandshake_c {
 public:
  void Start(NetThreadSocket_c* connection) override;
  void Receive(NetThreadSocket_c* connection, const uint8_t* datagram, int32_t size) override;
  const char* GetName() const override { return "NetThreadStreamInitial_c"; }

 protected:
  bool SendStep(NetThreadSocket_c* connection) override;
};

class NetThreadStreamConnect_c : public NetThreadStreamHandshake_c {
 public:
  void Start(NetThreadSocket_c* connection) override;
  void Receive(NetThreadSocket_c* connection, const uint8_t* datagram, int32_t size) override;
  const char* GetName() const override { return "NetThreadStreamConnect_c"; }

 protected:
  bool SendStep(NetThreadSocket_c* connection) override;
};

class NetThreadStreamServing_c : public NetThreadStreamConnect_c {
 public:
  void Start(NetThreadSocket_c* connection) override;
  void Receive(NetThreadSocket_c* connection, const uint8_t* datagram, int32_t size) override;
  const char* GetName() const override { return "NetThreadStreamServing_c"; }

 protected:
  bool SendStep(NetThreadSocket_c* connection) override;
};

class NetThreadStreamWorking_c : public NetThreadSockState_c {
 public:
  static constexpr int32_t kMaxRetries = 10;
  void SendPending(NetThreadSocket_c* connection) override;
  void Receive(NetThreadSocket_c* connection, const uint8_t* datagram, int32_t size) override;
  void OnTimer(NetThreadSocket_c* connection) override;
  const char* GetName() const override { return "NetThreadStreamWorking_c"; }
};

class NetThreadStreamClosing_c : public NetThreadSockState_c {
 public:
  static constexpr double kLinger = 3.0;
  // Datagrams from a closing connection's peer are dropped.
  void Receive(NetThreadSocket_c*, const uint8_t*, int32_t) override {}
  void OnTimer(NetThreadSocket_c* connection) override;
  const char* GetName() const override { return "NetThreadStreamClosing_c"; }
};

class NetThreadDgramWorking_c : public NetThreadSockState_c {
 public:
  static constexpr double kPingInterval = 1.0;
  // A message with its length must fit one payload.
  static constexpr int32_t kMaxMessage = 1390;
  void Start(NetThreadSocket_c* connection) override;
  void SendPending(NetThreadSocket_c* connection) override;
  void Receive(NetThreadSocket_c* connection, const uint8_t* datagram, int32_t size) override;
  void OnTimer(NetThreadSocket_c* connection) override;
  const char* GetName() const override { return "NetThreadDgramWorking_c"; }
};

NetThreadStreamInitial_c* NetStreamInitialState();
NetThreadStreamServing_c* NetStreamServingState();
NetThreadStreamConnect_c* NetStreamConnectState();
NetThreadStreamWorking_c* NetStreamWorkingState();
NetThreadStreamClosing_c* NetStreamClosingState();
NetThreadDgramWorking_c* NetDgramWorkingState();
