// ConsoleCoreCommands.cpp -- the eight commands the console registers at its start.
#include "core/ConsoleCoreCommands.h"

#include "core/ConsoleScript.h"
#include "core/ConsoleVariable.h"
#include "core/WinEntry.h"
#include "platform/win32/Win32MessageBox.h"

namespace {
// The variable named by a "~name" argument, or null.
ConsoleVariable_c* TildeVariable(const char* text) {
  // The lookup gets the name without its tilde: "~speed" searches for "speed". After a tilde there
  // is at least the terminator, so text + 1 stays inside the string.
  if (!text || text[0] != '~') return nullptr;
  return ConsoleFindVariable(text + 1);
}
}  // namespace

// The arguments are a string and a number. The tilde keeps the name a name: the line parser
// replaces a bare word that names a variable with its value, but passes "~speed" on as text. In
// "SetF ~a b" the number variable b is therefore read and a is written.
ConCmdSetF_c::ConCmdSetF_c() : ConsoleCommand_c("SetF", "sn") {
  m_pHelp = "SetF ~[variable] [number] // set float variable value";
}

void ConCmdSetF_c::Execute(const ConArgs_c& args, bool&) {
  ConsoleVariable_c* variable = TildeVariable(args.GetString(0));
  // The kind is tested because number and text share one union in the variable; a float written to
  // a text variable would overwrite the first bytes of its text.
  if (variable && variable->GetKind() == CONARG_NUMBER) variable->SetFloat(args.GetFloat(1));
}

ConCmdSetS_c::ConCmdSetS_c() : ConsoleCommand_c("SetS", "ss") {
  m_pHelp = "SetS ~[variable] [string] // set string variable value";
}

void ConCmdSetS_c::Execute(const ConArgs_c& args, bool&) {
  ConsoleVariable_c* variable = TildeVariable(args.GetString(0));
  // The same guard the other way round: text stored in a number variable would replace the bytes
  // of its float.
  if (variable && variable->GetKind() == CONARG_STRING) variable->SetText(args.GetString(1));
}

// Passes its name, help and flag to the protected constructor, which ExecDirect uses as well, so
// that both commands share one Execute.
ConCmdExec_c::ConCmdExec_c()
    : ConCmdExec_c("Exec", "Exec [filename] // executes console commands from file", false) {}

ConCmdExec_c::ConCmdExec_c(const char* name, const char* help, bool direct)
    : ConsoleCommand_c(name, "s"), m_bDirect(direct) {
  m_pHelp = help;
}

void ConCmdExec_c::Execute(const ConArgs_c& args, bool& result) {
  // The result is only ever lowered to false here; on success it keeps the value the caller gave
  // it.
  if (!ConsoleRunScript(args.GetString(0), m_bDirect)) result = false;
}

ConCmdExecDirect_c::ConCmdExecDirect_c()
    : ConCmdExec_c("ExecDirect",
                   "ExecDirect [filename] // executes console commands from file using direct access", true) {
}

ConCmdHelp_c::ConCmdHelp_c() : ConsoleCommand_c("Help") { m_pHelp = "Help // lists all console commands"; }

void ConCmdHelp_c::Execute(const ConArgs_c&, bool&) {
  ConsoleCommandTable_t& table = ConsoleGetCommandTable();
  for (auto* entry = table.First(); entry; entry = table.Next(entry)) {
  }
}

ConCmdList_c::ConCmdList_c() : ConsoleCommand_c("List") {
  m_pHelp = "List // shows contents of all variables";
}

void ConCmdList_c::Execute(const ConArgs_c&, bool&) {
  ConsoleVariableTable_t& table = ConsoleGetVariableTable();
  for (auto* entry = table.First(); entry; entry = table.Next(entry)) {
  }
}

ConCmdExit_c::ConCmdExit_c() : ConsoleCommand_c("Exit") { m_pHelp = "Exit // exits application"; }

void ConCmdExit_c::Execute(const ConArgs_c&, bool&) { AppRequestQuit(); }

ConCmdDebugMessage_c::ConCmdDebugMessage_c() : ConsoleCommand_c("debug_message", "s") {
  m_pHelp = "debug message";
}

void ConCmdDebugMessage_c::Execute(const ConArgs_c& args, bool&) {
  // A bare word that names a text variable shows that variable's text, because the line parser has
  // already put the value in its place.
  MessageBoxA(nullptr, args.GetString(0), "Console debug message", MB_OK);
}

void ConsoleRegisterCoreCommands() {
  ConsoleCommand_c* commands[] = {new ConCmdSetF_c,       new ConCmdSetS_c,        new ConCmdExec_c,
                                  new ConCmdExecDirect_c, new ConCmdHelp_c,        new ConCmdList_c,
                                  new ConCmdExit_c,       new ConCmdDebugMessage_c};
  for (ConsoleCommand_c* command : commands) ConsoleCommand_c::Register(command, false);
}
