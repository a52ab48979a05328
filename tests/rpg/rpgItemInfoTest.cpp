// rpgItemInfoTest.cpp -- an item's role-playing data: its defaults, its count spent, and its saved
// form read back over the item tables (a record gone since the save warned of and left out, the
// count not carried, another class refused); the client item's stored form ("hxItem_c").
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/CallbackLists.h"
#include "core/FileSystem.h"
#include "core/Serialize.h"
#include "core/Serializer.h"
#include "rpg/rpgClientItem.h"
#include "rpg/rpgItemInfo.h"
#include "rpg/rpgItemTable.h"
#include "rpg/rpgServerItem.h"
#include "scene/SceneObjectClass.h"
#include "tests/TestSupport.h"
#include "tests/spells/SpellTestSupport.h"
#include "tools/ItemStreamFiles.h"

namespace {
std::vector<std::string> g_Warnings;
// Copies the text, so it can be searched after the call that warned has returned.
void CollectWarning(const char* text) { g_Warnings.push_back(text); }

// The tests share one set of item tables, built before the warnings are cleared so that only the
// test's own warnings count. Items are looked up by name in those tables both when made and when
// read back, so the tables have to stay until the test ends.
class rpgItemInfoTest : public testing::Test {
 protected:
  void SetUp() override {
    ItemStreamFixtureTables();
    g_Warnings.clear();
    g_WarningCallbacks.Add(CollectWarning);
  }
  void TearDown() override {
    g_WarningCallbacks.Unregister(CollectWarning);
    ItemTablesFree();
  }
  // Writes the items to one scratch file, replaced at each call, and reads it back into new
  // objects. The caller owns and deletes what is returned; read receives the reader's verdict, and
  // the vector is returned even when that is false.
  static std::vector<rpgItemInfo_c*> RoundTrip(const std::vector<rpgItemInfo_c*>& items, bool* read) {
    const std::string path = test::ScratchDir() + "/iteminfo/items.bin";
    EXPECT_TRUE(ItemStreamWrite(path, items));
    std::vector<rpgItemInfo_c*> back;
    *read = ItemStreamRead(FileOpenPath(path.c_str()), &back);
    return back;
  }
};

TEST_F(rpgItemInfoTest, AFreshItemHasTheDefaultsAndSpendsOnlyWhatItHolds) {
  rpgItemInfo_c item;
  EXPECT_EQ(item.m_iPrice, 0);
  EXPECT_EQ(item.m_iOwnerId, -1);
  EXPECT_EQ(item.m_bFlag, 1);
  EXPECT_EQ(item.m_iItemId, -1);
  EXPECT_EQ(item.m_iCount, 1);
  EXPECT_EQ(item.m_pClass, nullptr);
  EXPECT_STREQ(item.GetReplicateName(), "");
  // The cases below run one after another on this item, so each starts from the count the one
  // before left.
  item.m_iCount = 10;
  struct Case {
    int32_t spend;
    bool spent;
    int32_t left;
  } cases[] = {{3, true, 7},  {8, false, 7}, {7, true, 0},           {0, true, 0},
               {1, false, 0}, {-5, true, 5}, {-2147483647, false, 5}};
  // From 10, spending 3 leaves 7; 8 is then refused without changing anything, and 7 empties the
  // item. Spending 0 from nothing succeeds. A negative amount adds, so -5 leaves 5, but
  // -2147483647 would need 2147483652, past the 32-bit range, and is refused.
  for (const Case& c : cases) {
    EXPECT_EQ(item.SpendCount(c.spend), c.spent) << c.spend;
    EXPECT_EQ(item.m_iCount, c.left) << c.spend;
  }
}

TEST_F(rpgItemInfoTest, TheSavedFormCarriesRecordPriceFlagOwnerAndIdButNotTheCount) {
  rpgItemInfo_c bolts(5, ItemTableFind("bolts"));
  bolts.m_iPrice = 3;
  bolts.m_bFlag = 0;
  bolts.m_iOwnerId = 44;
  // Set to something other than the default of 1, so that the 1 read back proves the count was not
  // carried.
  bolts.m_iCount = 30;
  // This record is never put in the tables. Its name is written with the item, and the lookup on
  // reading then fails just as it would for a deleted row.
  rpgItemClass_t gone;
  gone.m_szName = "gone_item";
  rpgItemInfo_c lost(9, &gone);
  bool read = false;
  // The same pointer is passed twice: the second occurrence adds no object to the result, which is
  // why three items go in and two come back.
  std::vector<rpgItemInfo_c*> back = RoundTrip({&bolts, &lost, &bolts}, &read);
  ASSERT_TRUE(read);
  ASSERT_EQ(back.size(), 2u) << "the second bolts is a reference to the first";
  EXPECT_EQ(back[0]->m_pClass, ItemTableFind("bolts"));
  EXPECT_EQ(back[0]->m_iPrice, 3);
  EXPECT_EQ(back[0]->m_bFlag, 0);
  EXPECT_EQ(back[0]->m_iOwnerId, 44);
  EXPECT_EQ(back[0]->m_iItemId, 5);
  EXPECT_EQ(back[0]->m_iCount, 1) << "the count is not saved here";
  // The item itself survives with its id; just its record is null, so code that uses a loaded item
  // has to allow for that.
  EXPECT_EQ(back[1]->m_pClass, nullptr) << "a record gone since the save";
  EXPECT_EQ(back[1]->m_iItemId, 9);
  ASSERT_EQ(g_Warnings.size(), 1u);
  EXPECT_NE(g_Warnings[0].find("gone_item"), std::string::npos);
  for (rpgItemInfo_c* item : back) delete item;
}

// Another class in the place of an item: the stream's error, no object.
TEST_F(rpgItemInfoTest, AnObjectOfAnotherClassIsTheStreamsError) {
  // GetSerializer names the class under which the object is written, and this one has nothing to
  // do with items.
  struct Other_c {
    virtual ~Other_c() = default;
    virtual Serializer_c* GetSerializer() { return SerializerFind("Other_item_c"); }
  };
  // Static, so the serializer outlives the test body. Its transfer function writes no fields, as
  // the class alone is what matters.
  static SerializerInstance_c<Other_c> s_Other("Other_item_c", [](Serializeable_c&, Other_c*&) {});
  const std::string path = test::ScratchDir() + "/iteminfo/other.bin";
  {
    // Built by hand in the layout the item reader expects, a count followed by that many objects,
    // because ItemStreamWrite takes only items.
    Writeable_c stream(path.c_str(), kItemStreamVersion);
    ASSERT_TRUE(stream.Open());
    uint32_t count = 1;
    stream.TransferValue(count);
    Other_c other;
    Other_c* pointer = &other;
    SerializerTransferObject(stream, pointer);
    SerializerTableClear();
    ASSERT_TRUE(stream.Close());
  }
  std::vector<rpgItemInfo_c*> back;
  EXPECT_FALSE(ItemStreamRead(FileOpenPath(path.c_str()), &back));
  EXPECT_TRUE(back.empty());
}

TEST_F(rpgItemInfoTest, AClientItemIsStoredWithItsStateDataAndCountAndAWrongCountIsRefused) {
  // The scene class must be in the list before a client item is created from it; the list is
  // cleared at the end of the test.
  new SceneSpotlitClass_c("hx_item", 17, &g_SceneObjectClasses);
  hxItem_c* bolts = CreateClientItem("bolts", 30);
  ASSERT_NE(bolts, nullptr);
  bolts->m_iNetworkId = 5;
  auto* info = static_cast<rpgClientItem_c*>(bolts);
  info->m_iPrice = 3;
  bolts->PutIntoInventory(nullptr);
  // Assigned after PutIntoInventory, so that 44 is what gets stored whatever owner that call
  // leaves.
  bolts->m_iOwnerId = 44;
  bolts->m_bItemHighlight = true;
  D3DXMATRIX place;
  D3DXMatrixTranslation(&place, 4.0f, 5.0f, 6.0f);
  bolts->SetTransform(place);
  std::vector<uint8_t> bytes;
  {
    test::spells::BytesStream_c out(&bytes, false);
    // Written through a base pointer because the reading side also starts from a SceneObject_c
    // pointer and finds the real class from the stream.
    SceneObject_c* object = bolts;
    SerializerTransferObject(out, object);
    SerializerTableClear();
  }
  struct Case_t {
    const char* m_pszWhat;
    int32_t m_iCount;  // written over the stored count; 0 keeps it
    bool m_bRead;
  };
  for (const Case_t& c : {Case_t{"as stored", 0, true}, Case_t{"a count of -1", -1, false},
                          Case_t{"a count of 70000", 70000, false}}) {
    SCOPED_TRACE(c.m_pszWhat);
    std::vector<uint8_t> damaged = bytes;
    // The stored count is found by its byte pattern. 30 differs from the id 5, the price 3 and the
    // owner 44, so those cannot be mistaken for it. If the pattern were not found, the bytes would
    // stay as they were and the expected error would be missing.
    if (c.m_iCount) {
      // The count follows the two state bytes, after the mesh name.
      const int32_t stored = 30;
      // Adding to i instead of subtracting from the size keeps the unsigned comparison right for a
      // buffer shorter than four bytes.
      for (size_t i = 0; i + 4 <= damaged.size(); ++i)
        if (std::memcmp(damaged.data() + i, &stored, 4) == 0) {
          std::memcpy(damaged.data() + i, &c.m_iCount, 4);
          break;
        }
    }
    test::spells::BytesStream_c in(&damaged, true);
    in.SetRefusesDamage();
    SceneObject_c* object = nullptr;
    SerializerTransferObject(in, object);
    SerializerTableClear();
    EXPECT_EQ(in.HasError(), !c.m_bRead);
    // A null object passes through the cast as null, so the refused cases need no check of their
    // own.
    auto* back = dynamic_cast<rpgClientItem_c*>(object);
    if (c.m_bRead) {
      ASSERT_NE(back, nullptr);
      EXPECT_FALSE(back->m_bInWorld);
      EXPECT_TRUE(back->m_bItemHighlight);
      // The qualified names choose the members of hxItem_c, which were the ones set before
      // storing, over those of the same name that come with the item's role-playing data.
      EXPECT_EQ(back->hxItem_c::m_iCount, 30);
      EXPECT_EQ(back->hxItem_c::m_pClass, ItemTableFind("bolts"));
      EXPECT_EQ(back->hxItem_c::m_iOwnerId, 44);
      EXPECT_EQ(back->hxItem_c::m_iNetworkId, 5);
      EXPECT_EQ(back->m_iPrice, 3);
      // _42 is the vertical part of a Direct3D translation, 5 in the matrix set above.
      EXPECT_EQ(back->GetTransform()._42, 5.0f);
    }
    // Released in the refused cases too, if the failed read left an object behind.
    if (object) object->Release();
  }
  bolts->Release();
  g_SceneObjectClasses.Clear();
}

// A client item of more than one comes only of an item that stacks: the money of a special drop
// does, a sword does not; a name without a record makes nothing.
TEST_F(rpgItemInfoTest, AClientItemOfMoreThanOneComesOnlyOfAnItemThatStacks) {
  new SceneSpotlitClass_c("hx_item", 17, &g_SceneObjectClasses);
  const struct {
    const char* name;
    int32_t count;
    bool made;
  } cases[] = {{"money", 500, true}, {"sword", 2, false}, {"sword", 1, true}, {"no_such_item", 1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " x" + std::to_string(c.count));
    hxItem_c* item = CreateClientItem(c.name, c.count);
    // Compares whether there is an item at all, so a refusal where an item is expected stops the
    // test before the pointer is used.
    ASSERT_EQ(item != nullptr, c.made);
    if (!item) continue;
    EXPECT_EQ(item->m_iCount, c.count);
    EXPECT_EQ(item->m_pClass, ItemTableFind(c.name));
    // A new client item starts in the world; PutIntoInventory is what takes it out, as the stored
    // form above shows.
    EXPECT_TRUE(item->m_bInWorld);
    item->Release();
  }
  g_SceneObjectClasses.Clear();
}

// The saved inventories the fuzz target starts from: the sound ones read whole, closed up and worn
// as saved; the one with an item in two slots is refused and leaves the inventory empty.
TEST_F(rpgItemInfoTest, TheSeedInventoriesReadWholeOrAreRefusedLeavingTheInventory) {
  const std::string folder = test::ScratchDir() + "/iteminfo/seeds";
  ASSERT_TRUE(WriteItemStreamSeeds(folder));
  // The tables are set up again after the seeds are written, so the reading starts from the
  // fixture's records whatever the writing did to them.
  ItemStreamFixtureTables();
  struct Case {
    const char* file;
    bool read;
    int32_t count;
    uint32_t firstBits;
  } cases[] = {{"inventory_worn.bin", true, 4, kRpgEquipWeapon},
               {"inventory_record_gone.bin", true, 2, kRpgEquipWeapon},
               {"inventory_twice.bin", false, 0, 0},
               {"inventory_empty.bin", true, 0, 0},
               {"items.bin", true, 0, 0}};
  // Every file gets a fresh inventory, so a count of 0 after the refused file means that nothing
  // from it was left behind. items.bin reads well but holds no inventory, hence also 0.
  for (const Case& c : cases) {
    rpgCharacterItems_c inventory;
    std::vector<rpgItemInfo_c*> back;
    EXPECT_EQ(ItemStreamRead(FileOpenPath((folder + "/" + c.file).c_str()), &back, &inventory), c.read)
        << c.file;
    EXPECT_EQ(inventory.GetCount(), c.count) << c.file;
    EXPECT_EQ(inventory.m_auEquipBits[0], c.firstBits) << c.file;
    if (std::string(c.file) == "inventory_worn.bin") {
      // Four items are counted and index 3 is filled, so the places run from 0 without a hole.
      EXPECT_EQ(inventory.m_apInventory[3]->m_pClass, ItemTableFind("money")) << "the gap closed up";
      EXPECT_EQ(inventory.m_aiPlace[2], 1) << "the ring at place 1";
      EXPECT_TRUE(inventory.HasAmmunition());
    }
    for (rpgItemInfo_c* item : back) delete item;
    ServerItemsRelease(nullptr);
  }
}
}  // namespace
