// ModuleCryptTest.cpp -- the crypto module's registrations and the crypto random source's ring.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/CallbackLists.h"
#include "net/ModuleCrypt.h"
#include "platform/tomcrypt/TomCrypt.h"

namespace {
int HashProcessNothing(hash_state*, const unsigned char*, unsigned long) { return CRYPT_OK; }
}  // namespace

TEST(ModuleCryptTest, RegistersTheHashesAndTheGeneratorUntilItsShutdown) {
  ASSERT_TRUE(GetModuleCrypt()->Init());
  EXPECT_TRUE(GetModuleCrypt()->IsStarted());
  const int md5 = find_hash("md5"), sha1 = find_hash("sha1");
  EXPECT_GE(md5, 0);
  EXPECT_GT(sha1, md5);  // registered in this order
  EXPECT_GE(find_prng("sprng"), 0);
  EXPECT_EQ(hash_descriptor[sha1].hashsize, 20u);
  // The library's big numbers work: a key of the smallest group.
  dh_key key;
  ASSERT_EQ(dh_set_pg_groupsize(96, &key), CRYPT_OK);
  ASSERT_EQ(dh_generate_key(nullptr, find_prng("sprng"), &key), CRYPT_OK);
  EXPECT_EQ(key.type, PK_PRIVATE);
  dh_free(&key);

  GetModuleCrypt()->Shutdown();
  EXPECT_FALSE(GetModuleCrypt()->IsStarted());
  EXPECT_EQ(find_hash("md5"), -1);
  EXPECT_EQ(find_hash("sha1"), -1);
  EXPECT_EQ(find_prng("sprng"), -1);
}

TEST(ModuleCryptTest, AFullHashTableFailsTheStartAndLeavesNothingRegistered) {
  // Other hashes fill every slot but one: MD5 finds room, SHA-1 does not.
  std::vector<std::string> names;
  std::vector<ltc_hash_descriptor> fillers(TAB_SIZE);
  for (int i = 0; i < TAB_SIZE; ++i) names.push_back("filler" + std::to_string(i));
  int registered = 0;
  for (int i = 0; i < TAB_SIZE - 1; ++i) {
    fillers[i] = sha1_desc;
    fillers[i].name = names[i].c_str();
    fillers[i].process = HashProcessNothing;
    if (register_hash(&fillers[i]) >= 0) ++registered;
  }
  // The fillers leave the table however the test ends: their names die with it.
  struct Unregister_t {
    std::vector<ltc_hash_descriptor>& m_Fillers;
    ~Unregister_t() {
      for (int i = 0; i < TAB_SIZE - 1; ++i) unregister_hash(&m_Fillers[i]);
    }
  } unregister{fillers};
  ASSERT_EQ(registered, TAB_SIZE - 1) << "another test left hashes registered";

  EXPECT_FALSE(GetModuleCrypt()->Init());
  EXPECT_FALSE(GetModuleCrypt()->IsStarted());
  EXPECT_EQ(find_hash("md5"), -1);
  EXPECT_EQ(find_prng("sprng"), -1);
}

TEST(ModuleCryptTest, EveryWindowMessageAddsOneSampleToTheRingUntilTheShutdown) {
  const CryptEntropyRing_t before = CryptEntropyRead();
  ASSERT_TRUE(GetModuleCryptRandom()->Init());
  const MessageData_s message = {0x0200, 0, 0};
  for (int i = 0; i < 5; ++i) g_WindowMessageCallbacks.Run(message);
  CryptEntropyRing_t ring = CryptEntropyRead();
  EXPECT_EQ(ring.m_iWriteIndex, (before.m_iWriteIndex + 5) % kCryptEntropySize);
  EXPECT_EQ(ring.m_iFillCount, std::min(before.m_iFillCount + 5, kCryptEntropySize));

  // The index wraps at 128 and the fill count stops there.
  for (int i = 0; i < 2 * kCryptEntropySize; ++i) g_WindowMessageCallbacks.Run(message);
  ring = CryptEntropyRead();
  EXPECT_EQ(ring.m_iWriteIndex, (before.m_iWriteIndex + 5) % kCryptEntropySize);
  EXPECT_EQ(ring.m_iFillCount, kCryptEntropySize);

  GetModuleCryptRandom()->Shutdown();
  EXPECT_TRUE(g_WindowMessageCallbacks.IsEmpty());
  g_WindowMessageCallbacks.Run(message);
  EXPECT_EQ(CryptEntropyRead().m_iWriteIndex, ring.m_iWriteIndex);
}
