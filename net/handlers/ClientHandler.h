// ClientHandler.h -- the base of the client's handlers whose record has a type: the record cast to
// it.
#pragma once
#include "net/ModuleGameNet.h"

template <typename Record_t>
class ClientHandler_c : public ClientMessage_c {
 public:
  using ClientMessage_c::ClientMessage_c;
  void Execute(void* record) override { Run(*static_cast<Record_t*>(record)); }

 protected:
  virtual void Run(Record_t& record) = 0;
};
