// ConsoleCoreCommands.h -- the console's own commands: setf, sets, exec, execdirect, help, list,
// exit and debug_message.
#pragma once
#include "core/ConsoleCommand.h"

// setf ~[variable] [number]: sets a number variable; a name without "~", an unknown name or a
// text variable is ignored, and the command still succeeds.
class ConCmdSetF_c : public ConsoleCommand_c {
 public:
  ConCmdSetF_c();
  void Execute(const ConArgs_c& args, bool& result) override;
};

// sets ~[variable] [string]: the same for a text variable (cut at 1023 characters).
class ConCmdSetS_c : public ConsoleCommand_c {
 public:
  ConCmdSetS_c();
  void Execute(const ConArgs_c& args, bool& result) override;
};

// exec [filename]: runs the script found through the file table; fails only when no file opens.
class ConCmdExec_c : public ConsoleCommand_c {
 public:
  ConCmdExec_c();
  void Execute(const ConArgs_c& args, bool& result) override;

 protected:
  ConCmdExec_c(const char* name, const char* help, bool direct);
  bool m_bDirect;
};

// execdirect [filename]: runs the script at a path on disk (the player's own files).
class ConCmdExecDirect_c : public ConCmdExec_c {
 public:
  ConCmdExecDirect_c();
};

// help: walks the command table; shows nothing.
class ConCmdHelp_c : public ConsoleCommand_c {
 public:
  ConCmdHelp_c();
  void Execute(const ConArgs_c& args, bool& result) override;
};

// list: walks the variable table; shows nothing.
class ConCmdList_c : public ConsoleCommand_c {
 public:
  ConCmdList_c();
  void Execute(const ConArgs_c& args, bool& result) override;
};

// exit: asks the application to quit (the quit flag and the close message of the main window).
class ConCmdExit_c : public ConsoleCommand_c {
 public:
  ConCmdExit_c();
  void Execute(const ConArgs_c& args, bool& result) override;
};

// debug_message [text]: shows the text in a message box captioned "Console debug message".
class ConCmdDebugMessage_c : public ConsoleCommand_c {
 public:
  ConCmdDebugMessage_c();
  void Execute(const ConArgs_c& args, bool& result) override;
};

// Constructs the eight commands and registers them, owned by the console (static flag clear).
void ConsoleRegisterCoreCommands();
