// NetMsgClassTest.cpp -- the field classes of the message module and the module's lists.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "net/ModuleNetMsg.h"
#include "net/NetMsgClass.h"

namespace {
// Counts the destructor runs of CountedClass_c. An empty list after Shutdown would not show
// whether its objects were deleted; this count does.
int g_iDestroyed = 0;

class CountedClass_c : public NetMsgClass_T<uint8_t> {
 public:
  // The override compiles because the base destructor is virtual, so deleting through a base
  // pointer still reaches the count.
  ~CountedClass_c() override { ++g_iDestroyed; }
};
}  // namespace

TEST(NetMsgClassTest, AValueThatDoesNotFitLeavesThePositionUnchanged) {
  uint8_t data[7];
  GameNetBuffer_t buffer = GameNetWriteBuffer(0, data, sizeof(data));
  const uint32_t dword = 0x01020304;
  // Position 4 of 7 leaves three bytes, one short of the four that either field writes. Position 3
  // further down leaves exactly four.
  buffer.m_iPosition = 4;
  EXPECT_FALSE(g_pNetMsgClass_DWORD->Write(&dword, 4, &buffer));
  EXPECT_FALSE(g_pNetMsgClass_float->Write(&dword, 4, &buffer));
  EXPECT_EQ(buffer.m_iPosition, 4);
  buffer.m_iPosition = 3;
  ASSERT_TRUE(g_pNetMsgClass_DWORD->Write(&dword, 4, &buffer));
  // The low byte goes first, and the four bytes fill data[3] to data[6], the very end of the
  // buffer.
  EXPECT_EQ(std::vector<uint8_t>(data + 3, data + 7), (std::vector<uint8_t>{4, 3, 2, 1}));
}

TEST(NetMsgClassTest, EncodingsAreThoseOfTheGameMessageTypes) {
  // The size is that of the value in memory, not on the wire. The string takes 3 bytes for two
  // letters and their terminator, so a size of 2 fails. For int32, 1000 is 0x3E8 and travels as 83
  // E8: an 8, then the low twelve bits.
  const struct {
    const char* name;
    NetMsgClass_c* field;
    std::vector<uint8_t> wire;
    int32_t size;
    bool ok;
  } reads[] = {
      {"bool 1", g_pNetMsgClass_bool, {1}, 1, true},
      {"bool 2", g_pNetMsgClass_bool, {2}, 1, false},
      {"int32 1000", g_pNetMsgClass_int32, {0x83, 0xE8}, 4, true},
      {"int32 B5", g_pNetMsgClass_int32, {0xB5, 0, 0, 0, 0}, 4, false},
      {"string", g_pNetMsgClassString, {2, 'o', 'k'}, 3, true},
      {"string too long for its buffer", g_pNetMsgClassString, {2, 'o', 'k'}, 2, false},
      {"string with a control byte", g_pNetMsgClassString, {2, 'o', 0x1B}, 8, false},
      {"word", g_pNetMsgClass_WORD, {1, 2}, 2, true},
      {"double cut short", g_pNetMsgClass_double, {1, 2, 3}, 8, false},
      {"guid", g_pNetMsgClass_Guid, std::vector<uint8_t>(16, 7), 16, true},
      {"vector", g_pNetMsgClassVector3slow, std::vector<uint8_t>(12, 0), 12, true},
      {"vector of a wrong size", g_pNetMsgClassVector3slow, std::vector<uint8_t>(12, 0), 8, false},
  };
  for (const auto& test : reads) {
    SCOPED_TRACE(test.name);
    std::vector<uint8_t> value(static_cast<size_t>(test.size) + 1);
    GameNetBuffer_t buffer = GameNetReadBuffer(0, test.wire.data(), static_cast<int32_t>(test.wire.size()));
    EXPECT_EQ(test.field->Read(value.data(), test.size, &buffer), test.ok);
  }

  uint8_t data[300];
  std::string text(255, 's');
  GameNetBuffer_t buffer = GameNetWriteBuffer(0, data, sizeof(data));
  // The 256 bytes of the value are 255 letters and the terminator. The wire carries a length byte
  // and the 255 letters, which also makes 256.
  ASSERT_TRUE(g_pNetMsgClassString->Write(text.c_str(), 256, &buffer));
  EXPECT_EQ(buffer.m_iPosition, 256);
  // No zero byte ends this text within its 256 bytes, unlike the one above.
  std::vector<char> full(256, 's');
  EXPECT_FALSE(g_pNetMsgClassString->Write(full.data(), 256, &buffer));
  const int32_t value = -65;
  buffer.m_iPosition = 0;
  ASSERT_TRUE(g_pNetMsgClass_int32->Write(&value, 4, &buffer));
  // The low twelve bits of -65 are FBF, so the same two-byte form gives 8F BF.
  EXPECT_EQ(std::vector<uint8_t>(data, data + 2), (std::vector<uint8_t>{0x8F, 0xBF}));
}

TEST(NetMsgClassTest, TheModuleFreesWhatItsListsHoldAndDependsOnTheLog) {
  ModuleNetMsg_c* module = GetModuleNetMsg();
  // The array of dependencies ends with a null pointer, so one dependency takes two entries.
  Module_c** dependencies = module->GetDependencies();
  ASSERT_NE(dependencies[0], nullptr);
  EXPECT_STREQ(dependencies[0]->GetName(), "ModuleLog_c");
  EXPECT_EQ(dependencies[1], nullptr);

  ASSERT_TRUE(module->Init());
  g_iDestroyed = 0;
  // The lists take over what is pushed: Shutdown deletes the two objects and empties all three
  // lists, so the test frees nothing itself.
  module->m_Classes.Push(new CountedClass_c);
  module->m_Classes.Push(new CountedClass_c);
  module->m_Blocks.Push(MemAlloc(32));
  module->m_Records.Push(MemAlloc(64));
  module->Shutdown();
  EXPECT_EQ(g_iDestroyed, 2);
  EXPECT_EQ(module->m_Classes.Count(), 0);
  EXPECT_EQ(module->m_Blocks.Count(), 0);
  EXPECT_EQ(module->m_Records.Count(), 0);
  EXPECT_FALSE(module->IsStarted());
}
