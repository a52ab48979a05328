// ConsoleWindowTest.cpp -- the text-console window on the headless console: output only while
// open, typed lines run as commands, and the console module's start and stop.
#include <gtest/gtest.h>

#include <string>

#include "core/CallbackLists.h"
#include "core/ConsoleCoreCommands.h"
#include "core/ConsoleWindow.h"
#include "core/ModuleConsole.h"
#include "core/Profiler.h"
#include "core/WinEntry.h"
#include "platform/win32/Win32Console.h"
#include "platform/win32/Win32MessageQueue.h"
#include "tests/core/ConsoleTestSupport.h"

namespace {
// The console and its captured output are shared by the whole process, so both ends of a test take
// the output and throw it away: text left by an earlier test would otherwise turn up in the next
// comparison. The window is closed before the last take, so output from the closing is dropped
// too.
class ConsoleWindowTest : public testing::Test, public test::ConsoleFixture {
 protected:
  void SetUp() override {
    Win32ConsoleSetHeadless(true);
    Win32ConsoleTakeOutput();
  }
  void TearDown() override {
    ConsoleShowWindow(false);
    Win32ConsoleTakeOutput();
  }
};
}  // namespace

TEST_F(ConsoleWindowTest, OutputOnlyWhileTheWindowIsOpen) {
  EXPECT_FALSE(ConsoleIsWindowOpen());
  EXPECT_FALSE(ConsoleWrite("lost"));
  ConsolePrintf("%s %d", "lost", 1);
  EXPECT_EQ(Win32ConsoleTakeOutput(), "");

  ConsoleShowWindow(true);
  EXPECT_TRUE(ConsoleIsWindowOpen());
  EXPECT_EQ(Win32ConsoleGetTitle(), "Console");
  EXPECT_TRUE(ConsoleWrite("a"));
  ConsolePrintf("%s=%.2f", "x", 1.5);
  ConsolePrint("line");
  // A formatted write is cut at 1023 characters, so 3000 z's come out as 1023. The expected text
  // also shows that ConsolePrint ends its line and the other two calls add nothing.
  ConsolePrintf("%s", std::string(3000, 'z').c_str());
  EXPECT_EQ(Win32ConsoleTakeOutput(), "ax=1.50line\n" + std::string(1023, 'z'));

  ConsoleShowWindow(false);
  EXPECT_FALSE(ConsoleIsWindowOpen());
  EXPECT_EQ(Win32ConsoleGetTitle(), "");
  ConsolePrint("gone");
  EXPECT_EQ(Win32ConsoleTakeOutput(), "");
}

TEST_F(ConsoleWindowTest, TypedLinesRunThroughTheInputPump) {
  auto* rec = test::AddRecordingCommand("rec", "s");
  ConsoleInputPump();  // closed: nothing happens
  ConsoleShowWindow(true);
  // Two backspaces take "hellp" back to "hel" and the o makes "helo". The echo keeps the typed
  // text and answers each backspace with back, blank, back, which wipes the character on screen.
  Win32ConsolePushInput("rec hellp\b\bo\n");
  ConsoleInputPump();
  ASSERT_EQ(rec->m_Calls.size(), 1u);
  EXPECT_EQ(std::get<std::string>(rec->m_Calls[0][0]), "helo");
  EXPECT_EQ(Win32ConsoleTakeOutput(), "rec hellp\b \b\b \bo\n");

  // Backspace on an empty line echoes nothing; an empty line runs nothing.
  Win32ConsolePushInput("\b\n");
  ConsoleInputPump();
  EXPECT_EQ(rec->m_Calls.size(), 1u);
  EXPECT_EQ(Win32ConsoleTakeOutput(), "\n");

  // The input line holds at most 255 characters.
  Win32ConsolePushInput(("rec " + std::string(300, 'q') + "\n").c_str());
  // The line is 305 characters with its newline. Four turns let the pump take it in pieces, and
  // the excess must not become a second command.
  for (int i = 0; i < 4; ++i) ConsoleInputPump();
  ASSERT_EQ(rec->m_Calls.size(), 2u);
  // "rec " uses 4 of the 255 characters, which leaves 251 for the argument.
  EXPECT_EQ(std::get<std::string>(rec->m_Calls[1][0]), std::string(251, 'q'));
}

TEST_F(ConsoleWindowTest, TheModuleRegistersItsCommandsAndCleansUp) {
  ModuleConsole_c* module = GetModuleConsole();
  // The dependency array has no count; a null entry ends it.
  Module_c** dependencies = module->GetDependencies();
  ASSERT_NE(dependencies[0], nullptr);
  EXPECT_STREQ(dependencies[0]->GetName(), "ModuleExtCon_c");
  EXPECT_EQ(dependencies[1], nullptr);

  int idleBefore = g_IdleCallbacks.Count();
  ASSERT_TRUE(module->Init());
  EXPECT_EQ(g_IdleCallbacks.Count(), idleBefore + 1);
  const char* names[] = {"setf", "sets", "exec", "execdirect", "help", "list", "exit", "debug_message"};
  for (const char* name : names) {
    ConsoleCommand_c* command = ConsoleFindCommand(name);
    ASSERT_NE(command, nullptr) << name;
    EXPECT_FALSE(command->IsStatic());
  }
  EXPECT_STREQ(ConsoleFindCommand("exec")->GetHelp(),
               "Exec [filename] // executes console commands from file");
  // Command names are matched by case: "setf" is found above, "SetF" is not.
  EXPECT_EQ(ConsoleFindCommand("SetF"), nullptr);
  ConsoleRegisterVariable("cl_x", CONARG_NUMBER);
  ConsoleShowWindow(true);
  // Drops what start-up and opening printed, because the report's heading must stand at the very
  // start of the output.
  Win32ConsoleTakeOutput();
  ProfilerReport(0);
  EXPECT_EQ(Win32ConsoleTakeOutput().rfind("Profiler section 0", 0), 0u);

  module->Shutdown();
  EXPECT_FALSE(module->IsStarted());
  // This asks for an empty list, not for idleBefore entries, so a callback left over from
  // elsewhere matters here unless Shutdown drops it as well.
  EXPECT_TRUE(g_IdleCallbacks.IsEmpty());
  EXPECT_EQ(ConsoleFindCommand("setf"), nullptr);
  EXPECT_EQ(ConsoleFindVariable("cl_x"), nullptr);
  EXPECT_FALSE(ConsoleIsWindowOpen());
  ProfilerReport(0);
  EXPECT_EQ(Win32ConsoleTakeOutput(), "");
}

TEST_F(ConsoleWindowTest, ClosingTheConsoleClosesTheGameAndExitQuits) {
  MSG message;
  // Empties the queue first, so that the next message found can only come from the close event.
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
  }
  ConsoleShowWindow(true);
  // Closing the console does not quit directly: it posts WM_CLOSE to the main window, which is
  // read here from the queue without being dispatched.
  Win32ConsoleRaiseControlEvent(CTRL_CLOSE_EVENT);
  ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(message.message, static_cast<UINT>(WM_CLOSE));
  EXPECT_EQ(message.hwnd, g_hWnd);

  ConsoleRegisterCoreCommands();
  g_bQuitRequested = false;
  EXPECT_TRUE(ConsoleExecuteLine("exit"));
  EXPECT_TRUE(g_bQuitRequested);
  // The flag is global, so it is put back for the tests that follow.
  g_bQuitRequested = false;
}

TEST_F(ConsoleWindowTest, AnInterruptNoHandlerTakesEndsTheProcess) {
  ConsoleShowWindow(true);
  // The death test runs the event in a child process, so the test runner itself survives the exit.
  EXPECT_EXIT(Win32ConsoleRaiseControlEvent(CTRL_C_EVENT), testing::ExitedWithCode(130), "");
}
