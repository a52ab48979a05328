// CallbackerTest.cpp -- callback lists: order, front insertion, stop rules and re-entry.
#include <gtest/gtest.h>

#include <string>

#include "core/CallbackLists.h"
#include "core/ChainedListsRestore.h"

namespace {
// Runs a callback list whose callbacks record themselves in a shared trace, so that one string
// shows who ran, in what order and with which argument. The callbacks are plain functions, and
// some change or rerun the list while it is running, so the list has to be global as well. The
// fixture empties both before each test and the list again afterwards.
std::string g_trace;
Callbacker_T<int> g_list;

void A(int v) { g_trace += "a" + std::to_string(v); }
void B(int v) { g_trace += "b" + std::to_string(v); }
void C(int v) { g_trace += "c" + std::to_string(v); }
void AddsC(int v) {
  g_trace += "x";
  g_list.Add(C);
}
void RemovesSelf(int v);
void RemovesSelf(int v) {
  g_trace += "r";
  g_list.Unregister(RemovesSelf);
}
void Reenters(int v) {
  g_trace += "e";
  g_list.Run(v + 1);
}

class CallbackerTest : public testing::Test {
 protected:
  void SetUp() override {
    g_trace.clear();
    g_list.Clear();
  }
  void TearDown() override { g_list.Clear(); }
};
}  // namespace

TEST_F(CallbackerTest, RunsInOrderAndFrontInsertionRunsFirst) {
  g_list.Add(A);
  g_list.Add(B);
  g_list.Add(C, true);
  g_list.Run(1);
  EXPECT_EQ(g_trace, "c1a1b1");
}

TEST_F(CallbackerTest, ChangingTheListEndsTheRunAfterThatCallback) {
  g_list.Add(A);
  g_list.Add(AddsC);
  g_list.Add(B);
  // A runs, then AddsC changes the list, so the run ends before B and before the new C. The next
  // run, with AddsC removed, reaches all three.
  g_list.Run(1);
  EXPECT_EQ(g_trace, "a1x");
  g_trace.clear();
  g_list.Unregister(AddsC);
  g_list.Run(2);
  EXPECT_EQ(g_trace, "a2b2c2");
}

TEST_F(CallbackerTest, RemovingItselfIsSafe) {
  g_list.Add(RemovesSelf);
  g_list.Add(A);
  // Removing itself also counts as a change, so A has to wait for the next run.
  g_list.Run(1);
  EXPECT_EQ(g_trace, "r");
  g_trace.clear();
  g_list.Run(2);
  EXPECT_EQ(g_trace, "a2");
}

TEST_F(CallbackerTest, RunningListIsNotEnteredAgain) {
  g_list.Add(Reenters);
  g_list.Add(A);
  // The inner Run(2) returns without calling anything, as there is no a2 in the trace, and the
  // outer run goes on to A with its own argument.
  g_list.Run(1);
  EXPECT_EQ(g_trace, "ea1");
}

TEST_F(CallbackerTest, StopAfterEndsEveryRun) {
  g_list.Add(A);
  // The last argument marks B's node as the end of a run. C stays in the list but is not reached,
  // and the mark still holds in the second run.
  g_list.Add(B, false, 1);
  g_list.Add(C);
  g_list.Run(1);
  g_list.Run(2);
  EXPECT_EQ(g_trace, "a1b1a2b2");
}

TEST_F(CallbackerTest, RemovingTheOnlyNodeLeavesTheHeadNull) {
  g_list.Add(A);
  g_list.Unregister(B);  // not present: nothing but the stop flag
  EXPECT_EQ(g_list.Count(), 1);
  g_list.Unregister(A);
  EXPECT_EQ(g_list.GetHead(), nullptr);
}

TEST_F(CallbackerTest, SameFunctionTwiceIsRemovedOneNodePerCall) {
  g_list.Add(A);
  g_list.Add(A);
  g_list.Unregister(A);
  g_list.Run(3);
  EXPECT_EQ(g_trace, "a3");
}

TEST_F(CallbackerTest, ClearAllEmptiesTheEngineLists) {
  g_FrameCallbacks.Add([] {});
  g_ActivateCallbacks.Add([](bool) {});
  CallbackListsClearAll();
  EXPECT_TRUE(g_FrameCallbacks.IsEmpty());
  EXPECT_TRUE(g_ActivateCallbacks.IsEmpty());
  // The static factories and generators the close emptied come back for the tests after this one.
  SerializerListRestore();
  RandomGeneratorListRestore();
}
