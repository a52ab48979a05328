// GameNetDataStateTest.cpp -- replicated state values: the delta forms of arrays, the change test
// of floats, ranges, malformed deltas, direction flags, partial sends, the copy, the stream form.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <csetjmp>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "core/Report.h"
#include "net/GameNetDataStateObject.h"
#include "net/GameReplicate.h"
#include "net/NetLog.h"

namespace {
using Bytes = std::vector<uint8_t>;

// A replicated record of every kind of field.
struct Record_t {
  Record_t();
  int32_t m_iScalar = 0;
  int32_t m_aiArray[10] = {};
  float m_fDrift = 0.0f;
  float m_afPoint[3] = {};
  uint8_t m_bFlag = 0;
  int32_t m_iClientOnly = 0;  // written by the client, taken by the server
  GameNetDataStateObject_T<Record_t> m_Copy;
};

enum RecordField_t { SCALAR, ARRAY, DRIFT, POINT, FLAG, CLIENT_ONLY, FIELDS };

Record_t::Record_t() {
  GameNetDataTracker_T<Record_t>& table = GameNetDataTrackerOf<Record_t>();
  if (!table.IsEmpty()) return;
  table.PushMember(new GameNetDataClassInt_c(1, -1000, 1000), this, &m_iScalar);
  table.PushMember(new GameNetDataClassInt_c(10, 0, 100), this, m_aiArray);
  table.PushMember(new GameNetDataClassFloat_c(1, -100.0f, 100.0f, 0.5f), this, &m_fDrift);
  table.m_uCurrentFlags = GAMENET_DATA_DEFAULT_FLAGS | GAMENET_DATA_VOLATILE;
  table.PushMember(new GameNetDataClassFloat_c(3, -1000.0f, 1000.0f, 0.01f), this, m_afPoint);
  table.PushMember(GameNetDataClassBoolean_c::GetShared(), this, &m_bFlag);
  table.m_uCurrentFlags = GAMENET_DATA_CLIENT_WRITES | GAMENET_DATA_SERVER_ACCEPTS;
  table.PushMember(new GameNetDataClassInt_c(1, 0, 99), this, &m_iClientOnly);
}

GameNetDataStateObject_c& Scratch() { return GameNetDataScratchOf<Record_t>(); }

// The send cycle of a record into bytes on the channel; empty when it failed.
Bytes Send(Record_t& record, bool full, int32_t channel, bool* sent = nullptr) {
  GameNetDataStateObject_c& scratch = Scratch();
  uint8_t buffer[kReplicateWindowSize];
  GameNetBuffer_t out = GameNetWriteBuffer(channel, buffer, sizeof(buffer));
  const bool ok = scratch.CopyFrom(&record.m_Copy) &&
                  (scratch.CollectChanges(&record, full), record.m_Copy.Commit(&record, full), true) &&
                  scratch.WriteDelta(&out);
  if (sent) *sent = ok;
  return ok ? Bytes(buffer, buffer + out.m_iPosition) : Bytes();
}

// The receive cycle; true when the delta was read whole and applied.
bool Receive(Record_t& record, const Bytes& delta, int32_t channel) {
  GameNetBuffer_t in = GameNetReadBuffer(channel, delta.data(), static_cast<int32_t>(delta.size()));
  if (!Scratch().ReadDelta(&in)) return false;
  Scratch().Apply(&record);
  return in.m_iPosition == in.m_iSize;
}

Bytes Write(GameNetDataState_c& state, int32_t channel = 0) {
  uint8_t buffer[kReplicateWindowSize];
  GameNetBuffer_t out = GameNetWriteBuffer(channel, buffer, sizeof(buffer));
  if (!state.WriteDelta(&out)) return {};
  return Bytes(buffer, buffer + out.m_iPosition);
}

bool Read(GameNetDataState_c& state, const Bytes& bytes) {
  GameNetBuffer_t in = GameNetReadBuffer(0, bytes.data(), static_cast<int32_t>(bytes.size()));
  return state.ReadDelta(&in) && in.m_iPosition == in.m_iSize;
}
}  // namespace

TEST(GameNetDataStateTest, AnUnchangedObjectWritesOneZeroByteAndReadingItAppliesNothing) {
  Record_t record;
  record.m_iScalar = 5;
  ASSERT_FALSE(Send(record, true, 3).empty());
  EXPECT_EQ(Send(record, true, 3), Bytes{0});
  Record_t other;
  other.m_iScalar = 77;
  EXPECT_TRUE(Receive(other, Bytes{0}, 4));
  EXPECT_TRUE(Scratch().IsClean());
  EXPECT_EQ(other.m_iScalar, 77);
}

TEST(GameNetDataStateTest, ATenElementArrayNamesOneChangeByIndexAndTwoByTheirMarks) {
  GameNetDataStateInt_c state(10, 0, 100);
  int32_t values[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  state.CreateAbsolute(values);
  values[3] = 99;
  state.CreateDelta(values);
  ASSERT_EQ(state.CountDirty(), 1);
  // [d = 1][index 3][99 in 7 bits].
  EXPECT_EQ(Write(state), (Bytes{1, 3, 99}));
  state.CreateAbsolute(values);
  values[3] = 98;
  values[7] = 0;
  state.CreateDelta(values);
  // [d = 2][marks 3 and 7: 0x88 0x00][98 and 0 in 7 bits each].
  EXPECT_EQ(Write(state), (Bytes{2, 0x88, 0x00, 98, 0}));

  GameNetDataStateInt_c receiver(10, 0, 100);
  ASSERT_TRUE(Read(receiver, Write(state)));
  int32_t applied[10] = {};
  receiver.Apply(applied);
  EXPECT_EQ(applied[3], 98);
  EXPECT_EQ(applied[7], 0);
  EXPECT_EQ(applied[4], 0);  // unmarked: left alone
}

TEST(GameNetDataStateTest, TheIndexFormLastsWhileItIsShorterThanTheMarks) {
  // n = 127: counts and indices take one byte, the marks 16: indices up to 15 changes.
  // n = 128: two bytes each: indices up to 7 changes.
  struct Case_t {
    int32_t m_iCount;
    int32_t m_iLastIndexForm;
    int32_t m_iWidth;
  };
  for (const Case_t& c : {Case_t{127, 15, 1}, Case_t{128, 7, 2}}) {
    SCOPED_TRACE(c.m_iCount);
    GameNetDataStateInt_c state(c.m_iCount, 0, 1);
    EXPECT_TRUE(state.UsesIndices(c.m_iLastIndexForm));
    EXPECT_FALSE(state.UsesIndices(c.m_iLastIndexForm + 1));
    std::vector<int32_t> values(c.m_iCount, 0);
    for (int32_t dirty : {c.m_iLastIndexForm, c.m_iLastIndexForm + 1}) {
      state.CreateAbsolute(values.data());
      for (int32_t i = 0; i < dirty; ++i) values[5 * i] ^= 1;
      state.CreateDelta(values.data());
      const Bytes bytes = Write(state);
      const size_t named = dirty == c.m_iLastIndexForm ? dirty * c.m_iWidth : (c.m_iCount + 7) / 8;
      EXPECT_EQ(bytes.size(), c.m_iWidth + named + (dirty + 7) / 8) << dirty;
      GameNetDataStateInt_c receiver(c.m_iCount, 0, 1);
      ASSERT_TRUE(Read(receiver, bytes));
      std::vector<int32_t> applied(c.m_iCount, 0);
      for (int32_t i = 0; i < c.m_iCount; ++i) applied[i] = values[i] ^ 1;
      receiver.Apply(applied.data());
      for (int32_t i = 0; i < c.m_iCount; ++i)
        EXPECT_EQ(applied[i], i % 5 == 0 && i / 5 < dirty ? values[i] : values[i] ^ 1) << i;
    }
  }
}

TEST(GameNetDataStateTest, MalformedArrayDeltasFailAndLeaveTheStateClean) {
  struct Case_t {
    const char* m_pWhat;
    Bytes m_Bytes;
  };
  const Case_t cases[] = {
      {"a count of 0", {0}},
      {"a count above n", {11, 0xFF, 0x03}},
      {"an index past the last element", {1, 10, 5}},
      {"count 3 with 4 marks", {3, 0x0F, 0x00, 1, 2, 3, 4}},
      {"count 3 with 2 marks", {3, 0x03, 0x00, 1, 2, 3}},
      {"values cut short", {2, 0x03, 0x00}},
      {"a value past the maximum", {1, 4, 0x7F}},
  };
  for (const Case_t& c : cases) {
    SCOPED_TRACE(c.m_pWhat);
    GameNetDataStateInt_c state(10, 0, 100);
    EXPECT_FALSE(Read(state, c.m_Bytes));
    EXPECT_TRUE(state.IsClean());
    EXPECT_EQ(state.CountDirty(), 0);
  }
  // Two changes of a hundred name their indices; one named twice fails.
  GameNetDataStateInt_c longer(100, 0, 100);
  EXPECT_FALSE(Read(longer, Bytes{2, 7, 7, 1, 2}));
  EXPECT_TRUE(longer.IsClean());
  EXPECT_TRUE(Read(longer, Bytes{2, 7, 8, 1, 0}));
}

TEST(GameNetDataStateTest, ScalarsAreRangeTestedBothWays) {
  GameNetDataStateInt_c integer(1, -5, 5);
  int32_t value = 6;
  integer.CreateAbsolute(&value);
  EXPECT_TRUE(Write(integer).empty());
  value = -5;
  integer.CreateAbsolute(&value);
  EXPECT_EQ(Write(integer), Bytes{0xFB});
  EXPECT_FALSE(Read(integer, Bytes{6}));
  EXPECT_TRUE(integer.IsClean());

  const float nan = std::numeric_limits<float>::quiet_NaN(),
              infinity = std::numeric_limits<float>::infinity();
  GameNetDataStateFloat_c scalar(1, -std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                                 0.0f);
  for (float bad : {nan, infinity, -infinity}) {
    scalar.CreateAbsolute(&bad);
    EXPECT_TRUE(Write(scalar).empty()) << bad;
    Bytes raw(4);
    std::memcpy(raw.data(), &bad, 4);
    EXPECT_FALSE(Read(scalar, raw)) << bad;
    EXPECT_TRUE(scalar.IsClean());
  }
  GameNetDataStateFloat_c array(3, 0.0f, 10.0f, 0.0f);
  const float values[3] = {1.0f, nan, 2.0f};
  array.CreateAbsolute(values);
  EXPECT_TRUE(Write(array).empty());
  const float outside[3] = {1.0f, 10.5f, 2.0f};
  array.CreateAbsolute(outside);
  EXPECT_TRUE(Write(array).empty());
}

TEST(GameNetDataStateTest, AFloatThatDriftsWithinItsStepIsSentOnlyOnceItHasMovedAStep) {
  Record_t record;
  Send(record, true, 3);
  std::vector<bool> sent;
  for (int cycle = 0; cycle < 6; ++cycle) {
    record.m_fDrift += 0.2f;
    const Bytes delta = Send(record, true, 3);
    sent.push_back(delta != Bytes{0});
  }
  // 0.2, 0.4 stay within 0.5 of 0; 0.6 goes; 0.8, 1.0 stay within 0.5 of 0.6; 1.2 goes.
  EXPECT_EQ(sent, (std::vector<bool>{false, false, true, false, false, true}));
  Record_t receiver;
  EXPECT_TRUE(Receive(receiver, Send(receiver, true, 3), 3));
}

TEST(GameNetDataStateTest, AClientWrittenServerTakenFieldGoesOneWayOnly) {
  Record_t client, server, other;
  client.m_iClientOnly = 42;
  client.m_iScalar = 7;
  const Bytes fromClient = Send(client, true, 3);
  ASSERT_TRUE(Receive(server, fromClient, 4));
  EXPECT_EQ(server.m_iClientOnly, 42);
  EXPECT_EQ(server.m_iScalar, 7);

  // The server never writes it...
  server.m_iClientOnly = 43;
  server.m_iScalar = 8;
  Send(server, true, 4);
  server.m_iClientOnly = 44;
  EXPECT_EQ(Send(server, true, 4), Bytes{0});
  // ...and a client reads it from a server delta but does not take it; the fields after it still do.
  Record_t writer;
  writer.m_iClientOnly = 50;
  writer.m_iScalar = 9;
  const Bytes all = Send(writer, true, 0);
  other.m_iClientOnly = 1;
  ASSERT_TRUE(Receive(other, all, 3));
  EXPECT_EQ(other.m_iClientOnly, 1);
  EXPECT_EQ(other.m_iScalar, 9);
}

TEST(GameNetDataStateTest, APartialSendLeavesNonVolatileChangesForTheNextFullOne) {
  Record_t record, receiver;
  ASSERT_TRUE(Receive(receiver, Send(record, true, 3), 3));
  record.m_iScalar = 10;       // not volatile
  record.m_afPoint[1] = 5.0f;  // volatile
  const Bytes partial = Send(record, false, 3);
  ASSERT_TRUE(Receive(receiver, partial, 3));
  EXPECT_EQ(receiver.m_afPoint[1], 5.0f);
  EXPECT_EQ(receiver.m_iScalar, 0);
  EXPECT_EQ(Send(record, false, 3), Bytes{0});  // nothing volatile left
  const Bytes full = Send(record, true, 3);
  ASSERT_TRUE(Receive(receiver, full, 3));
  EXPECT_EQ(receiver.m_iScalar, 10);
  EXPECT_EQ(full, (Bytes{1, SCALAR, 10}));  // the point went with the partial send
}

TEST(GameNetDataStateTest, AFieldIndexPastTheTableFailsBeforeAnyStateIsMade) {
  Record_t record;
  GameNetDataStateObject_c receiver(&GameNetDataTrackerOf<Record_t>());
  const Bytes deltas[] = {{1, FIELDS, 0}, {2, SCALAR, 5, 200, 0}, {2, SCALAR, 5}, {1}};
  for (const Bytes& delta : deltas) {
    GameNetBuffer_t in = GameNetReadBuffer(4, delta.data(), static_cast<int32_t>(delta.size()));
    EXPECT_FALSE(receiver.ReadDelta(&in));
    EXPECT_TRUE(receiver.IsClean());
  }
  EXPECT_EQ(receiver.GetState(FIELDS), nullptr);
  EXPECT_EQ(receiver.CountDirty(), 0);
}

TEST(GameNetDataStateTest, ACopyLargerThanItsBufferFails) {
  struct Large_t {
    int32_t m_aiValues[2000] = {};
    GameNetDataStateObject_T<Large_t> m_Copy;
  };
  Large_t large;
  GameNetDataTracker_T<Large_t>& table = GameNetDataTrackerOf<Large_t>();
  if (table.IsEmpty())
    table.PushMember(new GameNetDataClassInt_c(2000, 0, INT_MAX), &large, large.m_aiValues);
  for (int i = 0; i < 2000; ++i) large.m_aiValues[i] = i * 1000003;
  large.m_Copy.Commit(&large, true);
  GameNetDataStateObject_c& scratch = GameNetDataScratchOf<Large_t>();
  EXPECT_FALSE(scratch.CopyFrom(&large.m_Copy));  // 2000 x 31 bits: 7750 bytes
  EXPECT_TRUE(scratch.CopyFrom(&scratch));
}

TEST(GameNetDataStateTest, TheStreamFormRoundTripsAndATruncatedStreamFails) {
  Record_t record;
  record.m_iScalar = -300;
  record.m_aiArray[9] = 100;
  record.m_afPoint[0] = 1.5f;
  record.m_bFlag = 1;
  record.m_Copy.Commit(&record, true);

  struct Writer_c : GameReplicate_c {
    Writer_c() : GameReplicate_c(0, 0, true) {}
  } writer;
  ASSERT_TRUE(record.m_Copy.Serialize(&writer));
  const Bytes bytes(writer.GetData(), writer.GetData() + writer.GetSize());
  // [n = 6] then each state: marks, values.
  EXPECT_EQ(bytes.size(), 1u + (1 + 4) + (10 + 40) + (1 + 4) + (3 + 12) + 2 + (1 + 4));

  Record_t copy;
  GameReplicate_c reader(0, bytes.data(), static_cast<int32_t>(bytes.size()));
  ASSERT_TRUE(copy.m_Copy.Serialize(&reader));
  EXPECT_FALSE(reader.HasError());
  // The copy sends nothing for the same values and the right delta for a change.
  copy.m_iScalar = -300;
  copy.m_aiArray[9] = 100;
  copy.m_afPoint[0] = 1.5f;
  copy.m_bFlag = 1;
  EXPECT_EQ(Send(copy, true, 3), Bytes{0});

  for (size_t cut : {size_t{0}, size_t{1}, bytes.size() / 2, bytes.size() - 1}) {
    Record_t truncated;
    GameReplicate_c shortReader(0, bytes.data(), static_cast<int32_t>(cut));
    EXPECT_FALSE(truncated.m_Copy.Serialize(&shortReader)) << cut;
    EXPECT_TRUE(shortReader.HasError()) << cut;
  }
  Bytes tooMany = bytes;
  tooMany[0] = FIELDS + 1;
  Record_t wrong;
  GameReplicate_c wrongReader(0, tooMany.data(), static_cast<int32_t>(tooMany.size()));
  EXPECT_FALSE(wrong.m_Copy.Serialize(&wrongReader));
  EXPECT_TRUE(wrongReader.HasError());
}

namespace {
std::jmp_buf g_FatalJump;
std::string g_sFatalText;
void JumpBack(const char* text) {
  g_sFatalText = text;
  std::longjmp(g_FatalJump, 1);
}
}  // namespace

namespace {
// Runs one of the copy's cycle operations under the jump: true when it ended in a fatal error.
// Kept out of the loop, so that no variable the jump returns to changes after the setjmp.
bool EndsInFatal(GameNetDataState_c* copy, Record_t* record, int operation) {
  if (setjmp(g_FatalJump) != 0) return true;
  switch (operation) {
    case 0:
      copy->CreateAbsolute(record);
      break;
    case 1:
      copy->CreateDelta(record);
      break;
    case 2:
      copy->CreateValid(record);
      break;
    case 3:
      copy->WasChanged(record);
      break;
    default:
      copy->Apply(record);
      break;
  }
  return false;
}
}  // namespace

TEST(GameNetDataStateTest, TheInstanceCopysOwnCycleOperationsAreFatal) {
  Record_t record;
  GameNetDataState_c* copy = &record.m_Copy;
  const char* expected[] = {"CreateAbsolute", "CreateDelta", "CreateValid", "WasChanged", "Apply"};
  SetFatalErrorHook(JumpBack);
  for (int operation = 0; operation < 5; ++operation) {
    g_sFatalText.clear();
    EXPECT_TRUE(EndsInFatal(copy, &record, operation)) << "returned";
    EXPECT_EQ(g_sFatalText,
              std::string("GameNetDataStateObject_T::") + expected[operation] + "(): No object type");
  }
  SetFatalErrorHook(nullptr);
}

TEST(GameNetDataStateTest, ATableTakes255FieldsAndNeverDeletesTheSharedBoolean) {
  struct Wide_t {
    uint8_t m_abFlags[256] = {};
  };
  GameNetDataTracker_T<Wide_t> table;
  Wide_t wide;
  for (int i = 0; i < 255; ++i)
    EXPECT_TRUE(table.PushMember(GameNetDataClassBoolean_c::GetShared(), &wide, &wide.m_abFlags[i]));
  EXPECT_FALSE(table.PushMember(new GameNetDataClassInt_c(1, 0, 1), &wide, &wide.m_abFlags[255]));
  EXPECT_EQ(table.GetCount(), 255);
  table.ClearEntries();
  EXPECT_TRUE(table.IsEmpty());
  GameNetDataState_c* state = GameNetDataClassBoolean_c::GetShared()->CreateState();
  EXPECT_EQ(state->GetCount(), 1);
  delete state;
}

namespace {
// Fields the record above lacks: wide marks (two-byte counts), raw float arrays (no step, and a
// step whose levels do not fit), a boolean that holds other bytes than 0 and 1.
struct Wide_t {
  Wide_t() {
    GameNetDataTracker_T<Wide_t>& table = GameNetDataTrackerOf<Wide_t>();
    if (!table.IsEmpty()) return;
    table.PushMember(new GameNetDataClassInt_c(130, -5, 70000), this, m_aiWide);
    table.m_uCurrentFlags = GAMENET_DATA_DEFAULT_FLAGS | GAMENET_DATA_VOLATILE;
    table.PushMember(new GameNetDataClassFloat_c(3, -50.0f, 50.0f, 0.0f), this, m_afRaw);
    table.PushMember(new GameNetDataClassFloat_c(2, -3.0e38f, 3.0e38f, 0.001f), this, m_afHuge);
    table.m_uCurrentFlags = GAMENET_DATA_SERVER_WRITES | GAMENET_DATA_CLIENT_ACCEPTS;
    table.PushMember(GameNetDataClassBoolean_c::GetShared(), this, &m_bByte);
    table.m_uCurrentFlags = GAMENET_DATA_CLIENT_WRITES;  // taken by no side
    table.PushMember(new GameNetDataClassInt_c(1, 0, 9), this, &m_iUntaken);
  }
  int32_t m_aiWide[130] = {};
  float m_afRaw[3] = {};
  float m_afHuge[2] = {};
  uint8_t m_bByte = 0;
  int32_t m_iUntaken = 0;
  GameNetDataStateObject_T<Wide_t> m_Copy;
};

// Runs of one-element fields side by side that the cycle compares four at a time: integers,
// floats with a step and without one, bytes as booleans; runs cut by a flag change, by an array
// and by a field that no side takes.
struct Runs_t {
  Runs_t() {
    GameNetDataTracker_T<Runs_t>& table = GameNetDataTrackerOf<Runs_t>();
    if (!table.IsEmpty()) return;
    for (int32_t& value : m_aiValues) table.PushMember(new GameNetDataClassInt_c(1, -50, 5000), this, &value);
    table.m_uCurrentFlags = GAMENET_DATA_DEFAULT_FLAGS | GAMENET_DATA_VOLATILE;
    for (float& value : m_afStepped)
      table.PushMember(new GameNetDataClassFloat_c(1, -100.0f, 100.0f, 0.25f), this, &value);
    for (float& value : m_afExact) table.PushMember(new GameNetDataClassFloat_c(1, -10.0f, 10.0f, 0.0f), this, &value);
    for (uint8_t& flag : m_abFlags) table.PushMember(GameNetDataClassBoolean_c::GetShared(), this, &flag);
    table.PushMember(new GameNetDataClassInt_c(3, 0, 9), this, m_aiArray);
    for (int32_t& value : m_aiVolatile) table.PushMember(new GameNetDataClassInt_c(1, 0, 900), this, &value);
    table.m_uCurrentFlags = GAMENET_DATA_CLIENT_WRITES;  // taken by no side
    table.PushMember(new GameNetDataClassInt_c(1, 0, 900), this, &m_iUntaken);
    table.m_uCurrentFlags = GAMENET_DATA_DEFAULT_FLAGS | GAMENET_DATA_VOLATILE;
    for (float& value : m_afLate) table.PushMember(new GameNetDataClassFloat_c(1, 0.0f, 50.0f, 0.5f), this, &value);
  }
  int32_t m_aiValues[9] = {};
  float m_afStepped[6] = {};
  float m_afExact[5] = {};
  uint8_t m_abFlags[7] = {};
  int32_t m_aiArray[3] = {};
  int32_t m_aiVolatile[5] = {};
  int32_t m_iUntaken = 0;
  float m_afLate[4] = {};
  GameNetDataStateObject_T<Runs_t> m_Copy;
};

// The four steps through the class's scratch, as the cycle was first built.
template <typename T>
Bytes SendInSteps(T& object, bool full, int32_t channel, bool* changed) {
  GameNetDataStateObject_c& scratch = GameNetDataScratchOf<T>();
  uint8_t buffer[kReplicateWindowSize];
  GameNetBuffer_t out = GameNetWriteBuffer(channel, buffer, sizeof(buffer));
  if (!scratch.CopyFrom(&object.m_Copy)) return {};
  scratch.CollectChanges(&object, full);
  object.m_Copy.Commit(&object, full);
  *changed = !scratch.IsClean();
  if (!scratch.WriteDelta(&out)) return {};
  return Bytes(buffer, buffer + out.m_iPosition);
}

// The cycle the replicates run: one pass straight into the window.
template <typename T>
Bytes SendInOnePass(T& object, bool full, int32_t channel, bool* changed) {
  uint8_t buffer[kReplicateWindowSize];
  GameNetBuffer_t out = GameNetWriteBuffer(channel, buffer, sizeof(buffer));
  if (!object.m_Copy.SendCycle(&object, full, &out, changed)) return {};
  return Bytes(buffer, buffer + out.m_iPosition);
}

// A reproducible walk of small and large moves of every field, the same on both twins.
struct Walk_c {
  uint32_t m_uSeed = 12345;
  uint32_t Next() { return m_uSeed = m_uSeed * 1664525u + 1013904223u; }
  float Move() {
    const float moves[] = {0.0f, 0.004f, 0.006f, 0.3f, 0.6f, 1.0f, -0.45f, 25.0f};
    return moves[Next() % 8];
  }
  void Change(Record_t& r) {
    switch (Next() % 6) {
      case 0:
        r.m_iScalar = static_cast<int32_t>(Next() % 2001) - 1000;
        break;
      case 1:
        r.m_aiArray[Next() % 10] = static_cast<int32_t>(Next() % 101);
        break;
      case 2:
        r.m_fDrift = std::clamp(r.m_fDrift + Move() - 0.3f, -100.0f, 100.0f);
        break;
      case 3:
        r.m_afPoint[Next() % 3] = std::clamp(r.m_afPoint[0] + Move(), -1000.0f, 1000.0f);
        break;
      case 4:
        r.m_bFlag ^= 1;
        break;
      default:
        r.m_iClientOnly = static_cast<int32_t>(Next() % 100);
        break;
    }
  }
  void Change(Runs_t& r) {
    const uint32_t pick = Next() % 9;
    if (pick == 0) r.m_aiValues[Next() % 9] = static_cast<int32_t>(Next() % 5100) - 50;
    if (pick == 1) r.m_afStepped[Next() % 6] = std::clamp(r.m_afStepped[Next() % 6] + Move() - 0.3f, -100.0f, 100.0f);
    if (pick == 2) r.m_afExact[Next() % 5] = std::clamp(r.m_afExact[0] + Move() - 0.5f, -10.0f, 10.0f);
    if (pick == 3) r.m_abFlags[Next() % 7] = static_cast<uint8_t>(Next() % 3);
    if (pick == 4) r.m_aiArray[Next() % 3] = static_cast<int32_t>(Next() % 10);
    if (pick == 5) r.m_aiVolatile[Next() % 5] = static_cast<int32_t>(Next() % 901);
    if (pick == 6) r.m_iUntaken = static_cast<int32_t>(Next() % 901);
    if (pick == 7) r.m_afLate[Next() % 4] = std::clamp(r.m_afLate[Next() % 4] + Move(), 0.0f, 50.0f);
    if (pick == 8)  // several at once, as a busy character changes
      for (int k = 0; k < 6; ++k) r.m_aiValues[k] += static_cast<int32_t>(Next() % 3);
  }
  void Change(Wide_t& w) {
    switch (Next() % 5) {
      case 0:
        for (uint32_t k = Next() % 40; k > 0; --k)
          w.m_aiWide[Next() % 130] = static_cast<int32_t>(Next() % 70006) - 5;
        break;
      case 1:
        w.m_afRaw[Next() % 3] = std::clamp(w.m_afRaw[1] + Move() - 0.2f, -50.0f, 50.0f);
        break;
      case 2:
        w.m_afHuge[Next() % 2] += Move();
        break;
      case 3:
        w.m_bByte = static_cast<uint8_t>(Next() % 3);
        break;
      default:
        w.m_iUntaken = static_cast<int32_t>(Next() % 10);
        break;
    }
  }
};

template <typename T>
void ExpectOnePassMatchesTheSteps() {
  T stepped, passed;
  Walk_c walkStepped, walkPassed;
  for (int round = 0; round < 600; ++round) {
    const int changes = round % 4;
    for (int k = 0; k < changes; ++k) {
      walkStepped.Change(stepped);
      walkPassed.Change(passed);
    }
    const bool full = round % 3 != 1;
    const int32_t channel = round % 5;
    bool changedStepped = false, changedPassed = true;
    const Bytes inSteps = SendInSteps(stepped, full, channel, &changedStepped);
    const Bytes inOnePass = SendInOnePass(passed, full, channel, &changedPassed);
    ASSERT_FALSE(inSteps.empty()) << round;
    ASSERT_EQ(inOnePass, inSteps) << "round " << round << " channel " << channel << " full " << full;
    ASSERT_EQ(changedPassed, changedStepped) << round;
    ASSERT_EQ(passed.m_Copy.WasChangedSinceSent(&passed, &GameNetDataScratchOf<T>()),
              !GameNetDataScratchOf<T>().CopyFrom(&stepped.m_Copy) ||
                  GameNetDataScratchOf<T>().WasChanged(&stepped))
        << round;
  }
}
}  // namespace

TEST(GameNetDataStateTest, TheOnePassCycleWritesTheBytesOfTheFourSteps) {
  ExpectOnePassMatchesTheSteps<Record_t>();
  ExpectOnePassMatchesTheSteps<Wide_t>();
  ExpectOnePassMatchesTheSteps<Runs_t>();
}

namespace {
// A record of its own, so that the once-per-field report is this test's alone.
struct Ranged_t {
  Ranged_t() {
    GameNetDataTracker_T<Ranged_t>& table = GameNetDataTrackerOf<Ranged_t>();
    if (!table.IsEmpty()) return;
    table.PushMember(new GameNetDataClassInt_c(1, 1, 100), this, &m_iLevel);
    table.PushMember(new GameNetDataClassInt_c(4, 0, 65535), this, m_aiStacks);
    table.PushMember(new GameNetDataClassFloat_c(1, 0.0f, 1000000.0f, 0.5f), this, &m_fHealth);
    table.PushMember(new GameNetDataClassFloat_c(3, -1000.0f, 1000.0f, 0.01f), this, m_afPoint);
  }
  int32_t m_iLevel = 5;
  int32_t m_aiStacks[4] = {};
  float m_fHealth = 10.0f;
  float m_afPoint[3] = {};
  GameNetDataStateObject_T<Ranged_t> m_Copy;
};

std::vector<std::string> g_RangeLines;
void CollectRangeLine(int32_t, const char* line, int32_t length) { g_RangeLines.emplace_back(line, length); }
}  // namespace

TEST(GameNetDataStateTest, AValueOutsideItsRangeIsSentAtItsNearestEndAndTheObjectGoesOnReplicating) {
  struct Case_t {
    const char* m_pWhat;
    void (*m_pfnSpoil)(Ranged_t&);
    void (*m_pfnMend)(Ranged_t&);
    void (*m_pfnExpect)(const Ranged_t&);  // what a receiver holds after the spoiled send
  };
  const Case_t cases[] = {
      {"a level above 100", [](Ranged_t& r) { r.m_iLevel = 250; }, [](Ranged_t& r) { r.m_iLevel = 42; },
       [](const Ranged_t& r) { EXPECT_EQ(r.m_iLevel, 100); }},
      {"a level below 1", [](Ranged_t& r) { r.m_iLevel = -7; }, [](Ranged_t& r) { r.m_iLevel = 43; },
       [](const Ranged_t& r) { EXPECT_EQ(r.m_iLevel, 1); }},
      {"a stack above 65535", [](Ranged_t& r) { r.m_aiStacks[2] = 70000; },
       [](Ranged_t& r) { r.m_aiStacks[2] = 9; },
       [](const Ranged_t& r) { EXPECT_EQ(r.m_aiStacks[2], 65535); }},
      {"health not a number", [](Ranged_t& r) { r.m_fHealth = std::numeric_limits<float>::quiet_NaN(); },
       [](Ranged_t& r) { r.m_fHealth = 50.0f; }, [](const Ranged_t& r) { EXPECT_EQ(r.m_fHealth, 0.0f); }},
      {"health huge", [](Ranged_t& r) { r.m_fHealth = 1.0e30f; }, [](Ranged_t& r) { r.m_fHealth = 60.0f; },
       [](const Ranged_t& r) { EXPECT_EQ(r.m_fHealth, 1000000.0f); }},
      {"a point infinite", [](Ranged_t& r) { r.m_afPoint[1] = std::numeric_limits<float>::infinity(); },
       [](Ranged_t& r) { r.m_afPoint[1] = 5.0f; },
       [](const Ranged_t& r) { EXPECT_EQ(r.m_afPoint[1], 1000.0f); }},
  };
  NetLogSetSink(CollectRangeLine);
  NetLogOpenChannel(0, true);
  NetLogOpenChannel(NET_LOG_REPLICATE_CLIENT, true);
  for (const Case_t& c : cases) {
    SCOPED_TRACE(c.m_pWhat);
    Ranged_t sender, receiver;
    GameNetDataStateObject_c& scratch = GameNetDataScratchOf<Ranged_t>();
    auto deliver = [&](const Bytes& delta) {
      GameNetBuffer_t in =
          GameNetReadBuffer(NET_LOG_REPLICATE_SERVER, delta.data(), static_cast<int32_t>(delta.size()));
      ASSERT_TRUE(scratch.ReadDelta(&in));
      scratch.Apply(&receiver);
    };
    bool changed = false;
    deliver(SendInOnePass(sender, true, NET_LOG_REPLICATE_CLIENT, &changed));
    c.m_pfnSpoil(sender);
    const Bytes spoiled = SendInOnePass(sender, true, NET_LOG_REPLICATE_CLIENT, &changed);
    ASSERT_FALSE(spoiled.empty());
    EXPECT_TRUE(changed);
    deliver(spoiled);
    c.m_pfnExpect(receiver);
    // The copy holds the value at the end of the range: the same bad value is no change, and the
    // copy still travels.
    EXPECT_EQ(SendInOnePass(sender, true, NET_LOG_REPLICATE_CLIENT, &changed), Bytes{0});
    EXPECT_FALSE(changed);
    EXPECT_FALSE(sender.m_Copy.WasChangedSinceSent(&sender, &scratch));
    EXPECT_TRUE(scratch.CopyFrom(&sender.m_Copy));
    // Back in range, it goes out as any change.
    c.m_pfnMend(sender);
    const Bytes mended = SendInOnePass(sender, true, NET_LOG_REPLICATE_CLIENT, &changed);
    ASSERT_NE(mended, Bytes{0});
    deliver(mended);
    EXPECT_EQ(receiver.m_iLevel, sender.m_iLevel);
    EXPECT_EQ(receiver.m_aiStacks[2], sender.m_aiStacks[2]);
    EXPECT_EQ(receiver.m_fHealth, sender.m_fHealth);
    EXPECT_EQ(receiver.m_afPoint[1], sender.m_afPoint[1]);
  }
  NetLogDrainAll();
  NetLogOpenChannel(NET_LOG_REPLICATE_CLIENT, false);
  NetLogOpenChannel(0, false);
  NetLogSetSink(nullptr);
  // Once per field: the level twice, the stacks, the health twice, the point.
  int reports = 0;
  for (const std::string& line : g_RangeLines)
    if (line.find("Replicate: Warning: field") != std::string::npos) ++reports;
  EXPECT_EQ(reports, 4);
  EXPECT_NE(std::find(g_RangeLines.begin(), g_RangeLines.end(),
                      "Replicate: Warning: field 0 took 250 outside 1..100; sent at the nearest end"),
            g_RangeLines.end());
  g_RangeLines.clear();
}

namespace {
// Every kind of field again, written only through setters that mark it in the record's changes
// when the class keeps them: the twin without changes is sent by the four steps, the one with
// them by the cycle that looks only at what was marked. Among them a quantised array, a boolean
// that holds 2, a field that no side takes and a member without setters, which are always looked
// at.
template <bool kKeepsChanges>
struct Setters_T {
  enum Field_t { SCALAR, ARRAY, DRIFT, POINT, FLAG, CLIENT_ONLY, UNTAKEN, UNMARKED };
  Setters_T() {
    GameNetDataTracker_T<Setters_T>& table = GameNetDataTrackerOf<Setters_T>();
    if (!table.IsEmpty()) return;
    if (kKeepsChanges) table.SetChangesMember(this, &m_Changes);
    const uint32_t marked = kKeepsChanges ? uint32_t{GAMENET_DATA_MARKED} : 0u;
    table.m_uCurrentFlags = GAMENET_DATA_DEFAULT_FLAGS | marked;
    table.PushMember(new GameNetDataClassInt_c(1, -1000, 1000), this, &m_iScalar);
    table.PushMember(new GameNetDataClassInt_c(10, 0, 100), this, m_aiArray);
    table.PushMember(new GameNetDataClassFloat_c(1, -100.0f, 100.0f, 0.5f), this, &m_fDrift);
    table.m_uCurrentFlags = GAMENET_DATA_DEFAULT_FLAGS | GAMENET_DATA_VOLATILE | marked;
    table.PushMember(new GameNetDataClassFloat_c(3, -1000.0f, 1000.0f, 0.01f), this, m_afPoint);
    table.PushMember(GameNetDataClassBoolean_c::GetShared(), this, &m_bFlag);
    table.m_uCurrentFlags = GAMENET_DATA_CLIENT_WRITES | GAMENET_DATA_SERVER_ACCEPTS | marked;
    table.PushMember(new GameNetDataClassInt_c(1, 0, 99), this, &m_iClientOnly);
    table.m_uCurrentFlags = GAMENET_DATA_CLIENT_WRITES | marked;
    table.PushMember(new GameNetDataClassInt_c(1, 0, 9), this, &m_iUntaken);
    table.m_uCurrentFlags = GAMENET_DATA_DEFAULT_FLAGS | GAMENET_DATA_VOLATILE;
    table.PushMember(new GameNetDataClassInt_c(1, 0, 500), this, &m_iUnmarked);
  }
  // The members as the other's, without their setters; the copy stays this object's.
  Setters_T& operator=(const Setters_T& other) {
    m_iScalar = other.m_iScalar;
    std::copy(std::begin(other.m_aiArray), std::end(other.m_aiArray), m_aiArray);
    m_fDrift = other.m_fDrift;
    std::copy(std::begin(other.m_afPoint), std::end(other.m_afPoint), m_afPoint);
    m_bFlag = other.m_bFlag;
    m_iClientOnly = other.m_iClientOnly;
    m_iUntaken = other.m_iUntaken;
    m_iUnmarked = other.m_iUnmarked;
    m_Changes = other.m_Changes;
    return *this;
  }
  void Mark(Field_t field) { m_Changes.Mark(field); }
  void SetScalar(int32_t value) { m_iScalar = value, Mark(SCALAR); }
  void SetArray(int32_t index, int32_t value) { m_aiArray[index] = value, Mark(ARRAY); }
  void SetDrift(float value) { m_fDrift = value, Mark(DRIFT); }
  void SetPoint(int32_t index, float value) { m_afPoint[index] = value, Mark(POINT); }
  void SetFlag(uint8_t value) { m_bFlag = value, Mark(FLAG); }
  void SetClientOnly(int32_t value) { m_iClientOnly = value, Mark(CLIENT_ONLY); }
  void SetUntaken(int32_t value) { m_iUntaken = value, Mark(UNTAKEN); }

  int32_t m_iScalar = 0;
  int32_t m_aiArray[10] = {};
  float m_fDrift = 0.0f;
  float m_afPoint[3] = {};
  uint8_t m_bFlag = 0;
  int32_t m_iClientOnly = 0;
  int32_t m_iUntaken = 0;
  int32_t m_iUnmarked = 0;
  GameNetDataChanges_c m_Changes;
  GameNetDataStateObject_T<Setters_T> m_Copy;
};

// The walk through the setters, some writes giving the value held (which sends nothing).
template <bool kKeepsChanges>
void ChangeThroughSetters(Walk_c& walk, Setters_T<kKeepsChanges>& r) {
  switch (walk.Next() % 9) {
    case 0:
      r.SetScalar(static_cast<int32_t>(walk.Next() % 2001) - 1000);
      break;
    case 1:
      r.SetArray(static_cast<int32_t>(walk.Next() % 10), static_cast<int32_t>(walk.Next() % 101));
      break;
    case 2:
      r.SetDrift(std::clamp(r.m_fDrift + walk.Move() - 0.3f, -100.0f, 100.0f));
      break;
    case 3:
      r.SetPoint(static_cast<int32_t>(walk.Next() % 3), std::clamp(r.m_afPoint[0] + walk.Move(), -1000.0f, 1000.0f));
      break;
    case 4:
      r.SetFlag(static_cast<uint8_t>(walk.Next() % 3));
      break;
    case 5:
      r.SetClientOnly(static_cast<int32_t>(walk.Next() % 100));
      break;
    case 6:
      r.SetUntaken(static_cast<int32_t>(walk.Next() % 10));
      break;
    case 7:
      r.m_iUnmarked = static_cast<int32_t>(walk.Next() % 501);
      break;
    default:
      r.SetScalar(r.m_iScalar);  // the same value again
      break;
  }
}
}  // namespace

// Bytes and the changed flag as the four steps give them, over partial and full cycles on every
// channel, deltas received and applied, the copy forgotten and the object assigned.
TEST(GameNetDataStateTest, TheCycleOverMarkedChangesWritesTheBytesOfTheFourSteps) {
  using Stepped_t = Setters_T<false>;
  using Marked_t = Setters_T<true>;
  Stepped_t stepped, steppedSource;
  Marked_t passed, passedSource;
  Walk_c walkStepped, walkPassed;
  for (int round = 0; round < 900; ++round) {
    SCOPED_TRACE(round);
    for (int k = round % 4; k > 0; --k) {
      ChangeThroughSetters(walkStepped, stepped);
      ChangeThroughSetters(walkPassed, passed);
    }
    if (round % 11 == 5) {
      // A delta from another object of each kind, read on the server's channel and applied.
      for (int k = 0; k < 3; ++k) {
        ChangeThroughSetters(walkStepped, steppedSource);
        ChangeThroughSetters(walkPassed, passedSource);
      }
      bool ignored;
      const Bytes fromStepped = SendInSteps(steppedSource, true, 0, &ignored);
      ASSERT_EQ(SendInOnePass(passedSource, true, 0, &ignored), fromStepped);
      GameNetBuffer_t in = GameNetReadBuffer(2, fromStepped.data(), static_cast<int32_t>(fromStepped.size()));
      ASSERT_TRUE(GameNetDataScratchOf<Stepped_t>().ReadDelta(&in));
      GameNetDataScratchOf<Stepped_t>().Apply(&stepped);
      in = GameNetReadBuffer(2, fromStepped.data(), static_cast<int32_t>(fromStepped.size()));
      ASSERT_TRUE(GameNetDataScratchOf<Marked_t>().ReadDelta(&in));
      GameNetDataScratchOf<Marked_t>().Apply(&passed);
    }
    if (round % 97 == 40) {
      stepped.m_Copy.ClearStates();
      passed.m_Copy.ClearStates();
    }
    if (round % 131 == 70) {
      // Assigned whole: the members change without their setters.
      Stepped_t other;
      Marked_t otherMarked;
      other.SetScalar(round), otherMarked.SetScalar(round);
      other.SetDrift(3.0f), otherMarked.SetDrift(3.0f);
      other.m_bFlag = stepped.m_bFlag, otherMarked.m_bFlag = passed.m_bFlag;
      stepped = other;
      passed = otherMarked;
    }
    const bool full = round % 3 != 1;
    const int32_t channel = round % 5;
    bool changedStepped = false, changedPassed = true;
    const Bytes inSteps = SendInSteps(stepped, full, channel, &changedStepped);
    const Bytes inOnePass = SendInOnePass(passed, full, channel, &changedPassed);
    ASSERT_FALSE(inSteps.empty());
    ASSERT_EQ(inOnePass, inSteps) << "channel " << channel << " full " << full;
    ASSERT_EQ(changedPassed, changedStepped);
  }
}

namespace {
// Fields at the edges of the settled cycle's short steps, written through setters: integers of
// every width of the wire form, a float without a step, values outside their ranges and not a
// number, a boolean that holds 2, a field that only the server's channels write.
template <bool kKeepsChanges>
struct Edges_T {
  enum Field_t { WIDE, NARROW, EXACT, STEPPED, FLAG, SERVER_ONLY, FIELDS };
  Edges_T() {
    GameNetDataTracker_T<Edges_T>& table = GameNetDataTrackerOf<Edges_T>();
    if (!table.IsEmpty()) return;
    if (kKeepsChanges) table.SetChangesMember(this, &m_Changes);
    const uint32_t marked = kKeepsChanges ? uint32_t{GAMENET_DATA_MARKED} : 0u;
    table.m_uCurrentFlags = GAMENET_DATA_DEFAULT_FLAGS | marked;
    table.PushMember(new GameNetDataClassInt_c(1, INT_MIN, INT_MAX), this, &m_iWide);
    table.PushMember(new GameNetDataClassInt_c(1, -5, 5), this, &m_iNarrow);
    table.PushMember(new GameNetDataClassFloat_c(1, -10.0f, 10.0f, 0.0f), this, &m_fExact);
    table.PushMember(new GameNetDataClassFloat_c(1, -1.0e6f, 1.0e6f, 0.25f), this, &m_fStepped);
    table.PushMember(GameNetDataClassBoolean_c::GetShared(), this, &m_bFlag);
    table.m_uCurrentFlags = GAMENET_DATA_SERVER_WRITES | GAMENET_DATA_CLIENT_ACCEPTS | marked;
    table.PushMember(new GameNetDataClassInt_c(1, 0, 100000), this, &m_iServerOnly);
  }
  template <typename Value_t>
  void Set(Value_t* member, Value_t value, Field_t field) {
    *member = value;
    m_Changes.Mark(field);
  }

  int32_t m_iWide = 0;
  int32_t m_iNarrow = 0;
  float m_fExact = 0.0f;
  float m_fStepped = 0.0f;
  uint8_t m_bFlag = 0;
  int32_t m_iServerOnly = 0;
  GameNetDataChanges_c m_Changes;
  GameNetDataStateObject_T<Edges_T> m_Copy;
};

template <bool kKeepsChanges>
void ChangeEdges(Walk_c& walk, Edges_T<kKeepsChanges>& r) {
  using Edges_t = Edges_T<kKeepsChanges>;
  static const int32_t kWide[] = {INT_MIN,  -134217729, -134217728, -524289, -524288, -2049,     -2048,
                                  -65,      -64,        0,          127,     128,     1023,      1024,
                                  524287,   524288,     134217727,  134217728, INT_MAX, -1};
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  const float exact[] = {-10.0f, 0.0f, -0.0f, 0.5f, 10.0f, 10.5f, nan, -inf, 3.0f};
  const float moves[] = {0.0f, 0.1f, -0.2f, 0.3f, -1.0f, 2.0e6f, nan, 7.0f};
  switch (walk.Next() % 6) {
    case Edges_t::WIDE:
      r.Set(&r.m_iWide, kWide[walk.Next() % std::size(kWide)], Edges_t::WIDE);
      break;
    case Edges_t::NARROW:
      r.Set(&r.m_iNarrow, static_cast<int32_t>(walk.Next() % 15) - 7, Edges_t::NARROW);
      break;
    case Edges_t::EXACT:
      r.Set(&r.m_fExact, exact[walk.Next() % std::size(exact)], Edges_t::EXACT);
      break;
    case Edges_t::STEPPED: {
      const float move = moves[walk.Next() % std::size(moves)];
      const float from = std::isfinite(r.m_fStepped) && std::fabs(r.m_fStepped) < 1.0e6f ? r.m_fStepped : 0.0f;
      r.Set(&r.m_fStepped, std::isnan(move) || std::fabs(move) > 1.0e6f ? move : from + move, Edges_t::STEPPED);
      break;
    }
    case Edges_t::FLAG:
      r.Set(&r.m_bFlag, static_cast<uint8_t>(walk.Next() % 3), Edges_t::FLAG);
      break;
    default:
      r.Set(&r.m_iServerOnly, static_cast<int32_t>(walk.Next() % 100003) - 1, Edges_t::SERVER_ONLY);
      break;
  }
}
}  // namespace

// The settled cycle's short steps give the four steps' bytes at the edges of what they take, and
// hand what they do not take (out of range, not a number, a boolean of 2) to the whole rule.
TEST(GameNetDataStateTest, TheMarkedCycleWritesTheBytesOfTheFourStepsAtTheEdgesOfEveryKind) {
  using Stepped_t = Edges_T<false>;
  using Marked_t = Edges_T<true>;
  Stepped_t stepped;
  Marked_t passed;
  Walk_c walkStepped, walkPassed;
  for (int round = 0; round < 1500; ++round) {
    SCOPED_TRACE(round);
    for (int k = round % 4; k > 0; --k) {
      ChangeEdges(walkStepped, stepped);
      ChangeEdges(walkPassed, passed);
    }
    const bool full = round % 3 != 1;
    const int32_t channel = round % 5;
    bool changedStepped = false, changedPassed = true;
    const Bytes inSteps = SendInSteps(stepped, full, channel, &changedStepped);
    const Bytes inOnePass = SendInOnePass(passed, full, channel, &changedPassed);
    ASSERT_FALSE(inSteps.empty());
    ASSERT_EQ(inOnePass, inSteps) << "channel " << channel << " full " << full;
    ASSERT_EQ(changedPassed, changedStepped);
  }
}

TEST(GameNetDataStateTest, AMarkedObjectSendsOnlyWhatItsSettersMarkedAndAnUnchangedOneSendsNothing) {
  Setters_T<true> sender, receiver;
  GameNetDataStateObject_c& scratch = GameNetDataScratchOf<Setters_T<true>>();
  // On the server's channel, where the field that no side takes is not written.
  bool changed = true;
  EXPECT_GT(SendInOnePass(sender, true, 2, &changed).size(), 1u);  // every field the first time
  EXPECT_EQ(SendInOnePass(sender, true, 2, &changed), Bytes{0});
  // A member written without its setter is not seen: the changes are the object's word.
  sender.m_iScalar = 7;
  EXPECT_EQ(SendInOnePass(sender, true, 2, &changed), Bytes{0});
  sender.SetScalar(8);
  sender.SetDrift(0.2f);  // within its step of what was sent
  sender.SetClientOnly(0);  // the value held
  EXPECT_EQ(SendInOnePass(sender, true, 2, &changed), (Bytes{1, decltype(sender)::SCALAR, 8}));
  // A second copy of the object does not take the first one's changes from it: it looks at all.
  GameNetDataStateObject_T<Setters_T<true>> second;
  uint8_t buffer[kReplicateWindowSize];
  GameNetBuffer_t out = GameNetWriteBuffer(0, buffer, sizeof(buffer));
  ASSERT_TRUE(second.SendCycle(&sender, true, &out, &changed));
  EXPECT_GT(out.m_iPosition, 1);
  // A delta applied to an object marks what it changed: sent on from there, it goes on.
  GameNetBuffer_t in = GameNetReadBuffer(0, buffer, out.m_iPosition);
  ASSERT_TRUE(scratch.ReadDelta(&in));
  bool first;
  SendInOnePass(receiver, true, 0, &first);
  scratch.Apply(&receiver);
  EXPECT_EQ(receiver.m_iScalar, 8);
  const Bytes onward = SendInOnePass(receiver, true, 0, &changed);
  ASSERT_GE(onward.size(), 3u);
  EXPECT_EQ(onward[1], decltype(sender)::SCALAR);
}
