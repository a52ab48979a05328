// CrtPureCall.h -- the C runtime's handler of calls to pure virtual functions.
#pragma once

using _purecall_handler = void (*)();

// Installs the handler called when a pure virtual function is called (an object used during its
// construction or after its destruction); returns the previous one. Without a handler, or when
// the handler returns, the process aborts.
_purecall_handler _set_purecall_handler(_purecall_handler handler);
