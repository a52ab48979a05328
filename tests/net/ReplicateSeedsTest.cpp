// ReplicateSeedsTest.cpp -- the generated replication and key file seeds are inputs their readers
// accept, so the fuzz targets start from the paths that succeed.
#include <gtest/gtest.h>

#include "core/FileTable.h"
#include "net/GameClient.h"
#include "net/ModuleCrypt.h"
#include "net/ReplicateObjects.h"
#include "tests/fuzz/FuzzInputFile.h"
#include "tools/ReplicateSeeds.h"

// Feeds each generated seed to the reader that its corpus name selects: a delta read, a whole
// replicate body, or a server key file. For the two replicate corpora the first byte is a separate
// argument and the rest is the reader's input. The counters at the end fail the test if a corpus
// has no seeds, which the loop alone would not notice.
TEST(ReplicateSeedsTest, TheSeedsAreWhatTheirReadersAccept) {
  ASSERT_TRUE(GetModuleCrypt()->Init());
  const std::vector<NetSeed_t> seeds = MakeReplicateSeeds();
  int deltas = 0, bodies = 0, keyFiles = 0;
  for (const NetSeed_t& seed : seeds) {
    SCOPED_TRACE(seed.m_sCorpus + "/" + seed.m_sName);
    const uint8_t* bytes = seed.m_Bytes.data();
    const int32_t size = static_cast<int32_t>(seed.m_Bytes.size());
    // With a single byte nothing would be left after the leading one is split off.
    ASSERT_GT(size, 1);
    if (seed.m_sCorpus == "ReplicateDelta") {
      ++deltas;
      static ReplicateFuzzRecord_t prototype;  // builds the table
      GameNetDataStateObject_c state(&GameNetDataTrackerOf<ReplicateFuzzRecord_t>());
      GameNetBuffer_t in = GameNetReadBuffer(bytes[0], bytes + 1, size - 1);
      EXPECT_TRUE(state.ReadDelta(&in));
      // The delta must use up its input exactly, with no bytes left over.
      EXPECT_EQ(in.m_iPosition, in.m_iSize);
    } else if (seed.m_sCorpus == "ReplicateApply") {
      ++bodies;
      EXPECT_TRUE(ReplicateFuzzApply(bytes[0], bytes + 1, size - 1));
    } else if (seed.m_sCorpus == "ServerKeys") {
      ++keyFiles;
      FuzzInputFile_c file("server.keys", bytes, seed.m_Bytes.size());
      ASSERT_EQ(FileTableInsert(&file), HASH_INSERTED);
      int32_t found = 0;
      // The file need not hold a key for each port; one that loads is enough, and only a loaded
      // key is freed.
      for (int32_t port = 0; port < 10; ++port) {
        dh_key key;
        uint8_t loaded = 0;
        if (!LoadServerKey(&key, &loaded, port)) continue;
        ++found;
        dh_free(&key);
      }
      EXPECT_GT(found, 0);
    }
  }
  EXPECT_GT(deltas, 0);
  EXPECT_GT(bodies, 0);
  EXPECT_GT(keyFiles, 0);
  ReplicateSetClientObjects(nullptr);
  GetModuleCrypt()->Shutdown();
}
