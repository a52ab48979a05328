// ObjectIdTablesTest.cpp -- the client's object-id tables: entering, finding and removing ids, the
// id -1, the reset, and the counters carried by a saved game.
#include <gtest/gtest.h>

#include <string>

#include "core/FileSystem.h"
#include "core/Serialize.h"
#include "characters/ObjectIdTables.h"
#include "tests/TestSupport.h"

TEST(ObjectIdTables, IdsAreFoundUntilRemovedAndTheCountersTravelInASave) {
  ResetObjectIdTables();
  int character = 0, lever = 0;
  EXPECT_TRUE(ObjectIdRegister(OBJECT_IDS_CHARACTERS, 7, &character));
  EXPECT_FALSE(ObjectIdRegister(OBJECT_IDS_CHARACTERS, 7, &lever));  // taken
  EXPECT_FALSE(ObjectIdRegister(OBJECT_IDS_LEVERS, 0xFFFFFFFFu, &lever));
  EXPECT_TRUE(ObjectIdRegister(OBJECT_IDS_LEVERS, 7, &lever));  // each table its own ids
  EXPECT_EQ(ObjectIdFind(OBJECT_IDS_CHARACTERS, 7), &character);
  EXPECT_EQ(ObjectIdFind(OBJECT_IDS_LEVERS, 7), &lever);
  EXPECT_EQ(ObjectIdFind(OBJECT_IDS_ITEMS, 7), nullptr);
  EXPECT_EQ(ObjectIdFind(OBJECT_IDS_CHARACTERS, 0xFFFFFFFFu), nullptr);
  EXPECT_TRUE(ObjectIdUnregister(OBJECT_IDS_CHARACTERS, 7));
  EXPECT_FALSE(ObjectIdUnregister(OBJECT_IDS_CHARACTERS, 7));
  EXPECT_EQ(ObjectIdFind(OBJECT_IDS_CHARACTERS, 7), nullptr);
  EXPECT_EQ(ObjectIdCount(OBJECT_IDS_LEVERS), 1);

  for (int i = 0; i < 5; ++i) ObjectIdNext(OBJECT_IDS_ITEMS);
  ObjectIdNext(OBJECT_IDS_MOVERS);
  const std::string path = test::ScratchDir() + "/ids/ids.sav";
  {
    Writeable_c out(path.c_str(), 0x10000);
    ASSERT_TRUE(out.Open());
    TransferObjectIdTables(out);
    ASSERT_TRUE(out.Close());
  }
  ResetObjectIdTables();
  EXPECT_EQ(ObjectIdCount(OBJECT_IDS_LEVERS), 0);
  EXPECT_EQ(ObjectIdNext(OBJECT_IDS_ITEMS), 0u);
  Readable_c in(FileOpenPath(path.c_str()), 0x10000);
  ASSERT_TRUE(in.Open());
  TransferObjectIdTables(in);
  EXPECT_FALSE(in.HasError());
  EXPECT_EQ(ObjectIdNext(OBJECT_IDS_ITEMS), 5u);
  EXPECT_EQ(ObjectIdNext(OBJECT_IDS_MOVERS), 1u);
  EXPECT_EQ(ObjectIdNext(OBJECT_IDS_CHARACTERS), 0u);
  ResetObjectIdTables();
}
