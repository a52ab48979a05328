// ItemStreamFiles.cpp -- items' saved form and a saved inventory block written and read for the
// item stream fuzz target and its seeds.
#include "tools/ItemStreamFiles.h"

#include <algorithm>
#include <cstring>

#include "core/CsvReader.h"
#include "core/Serialize.h"
#include "core/Serializer.h"
#include "rpg/rpgItemInfo.h"
#include "rpg/rpgItemTable.h"
#include "rpg/rpgServerItem.h"

namespace {
void ReadTable(bool (*read)(CsvReader_c&), const char* text) {
  CsvReader_c reader;
  reader.OpenMemory(text, static_cast<uint32_t>(std::strlen(text)), 2);
  read(reader);
}
}  // namespace

void ItemStreamFixtureTables() {
  ReadTable(ItemClassTableRead,
            "@head,inventory_orientation\nWC_SWORD_1H,vertical\nWC_BOLT,vertical\nIC_RING,vertical\n"
            "IC_MONEY,horizontal\n");
  // Each table names rows of the one read before it: the item "sword" is of subclass "blade",
  // which is of class WC_SWORD_1H and takes ammunition of class WC_BOLT. Keep the order so that a
  // name is known before it is used.
  ReadTable(ItemSubclassTableRead,
            "@head,item_class,slot_name_1,pack,ammo_type\nblade,WC_SWORD_1H,slot_weapon,0,WC_BOLT\n"
            "bolts,WC_BOLT,slot_ammo,1,\nring,IC_RING,slot_ring,0,\nmoney,IC_MONEY,,1,\n");
  ReadTable(ItemTableRead,
            "@head,item_subclass,item_price,Color\nsword,blade,20,WHITE\nbolts,bolts,1,WHITE\n"
            "ring,ring,60,WHITE\nmoney,money,1,\n");
}

bool ItemStreamWrite(const std::string& path, const std::vector<rpgItemInfo_c*>& items,
                     const rpgCharacterItems_c* inventory) {
  Writeable_c stream(path.c_str(), kItemStreamVersion);
  bool written = stream.Open();
  if (written) {
    // The count is written as 32 bits ahead of the items; ItemStreamRead takes it as the number of
    // pointers to read.
    uint32_t count = static_cast<uint32_t>(items.size());
    stream.TransferValue(count);
    for (rpgItemInfo_c* item : items) {
      rpgItemInfo_c* written_item = item;
      SerializerTransferObject(stream, written_item);
    }
    if (inventory) {
      // ItemStreamRead clears the table at the same point. The two calls belong together: with
      // only one of them, the pointer ids of writer and reader would no longer agree.
      SerializerTableClear();
      // The writer only reads the inventory.
      SerializeInventory(stream, const_cast<rpgCharacterItems_c*>(inventory), nullptr);
    }
    // The error state is taken before the stream is closed, and the result of the close is added
    // to it below.
    written = !stream.HasError();
  }
  // The pointer table is shared between streams, so it is cleared after a failure too; otherwise
  // the next stream could find this one's objects in it.
  SerializerTableClear();
  return stream.Close() && written;
}

bool ItemStreamRead(File_c* file, std::vector<rpgItemInfo_c*>* items, rpgCharacterItems_c* inventory) {
  Readable_c stream(file, kItemStreamVersion);
  // Set before the stream is opened, so that it already holds for everything read from the file.
  stream.SetRefusesDamage();
  bool read = stream.Open();
  if (read) {
    uint32_t count = 0;
    stream.TransferValue(count);
    // A count of 16 is accepted; 17 sets the error, so the loop does not run once and the function
    // returns false.
    if (count > kItemStreamMaxItems) stream.SetError();
    for (uint32_t i = 0; i < count && !stream.HasError(); ++i) {
      rpgItemInfo_c* item = nullptr;
      SerializerTransferObject(stream, item);
      // Null pointers and repeats are left out. In "shared.bin" the second pointer leads to the
      // same bolts, so the list gets one entry and a caller that frees each entry frees the object
      // once.
      if (item && std::find(items->begin(), items->end(), item) == items->end()) items->push_back(item);
    }
    // The inventory block is optional: a file that ends after its items leaves the inventory
    // untouched and is still read successfully.
    if (inventory && !stream.HasError() && stream.GetPosition() < stream.GetSize()) {
      SerializerTableClear();
      SerializeInventory(stream, inventory, nullptr);
    }
    read = !stream.HasError();
  }
  stream.Close();
  SerializerTableClear();
  return read;
}

namespace {
// Items held by the seeds' inventories, freed with them.
struct SeedItems_t {
  // Each entry stands for the reference that came with new, which the destructor gives back.
  std::vector<rpgServerItem_c*> m_Items;
  rpgServerItem_c* Make(uint32_t id, const rpgItemClass_t* record, int32_t count = 1) {
    auto* item = new rpgServerItem_c(id, record);
    item->m_iCount = count;
    m_Items.push_back(item);
    return item;
  }
  ~SeedItems_t() {
    for (rpgServerItem_c* item : m_Items) item->Release();
  }
};

bool WriteInventorySeeds(const std::string& folder) {
  // Declared before the inventories and therefore destroyed after them, so the items outlive every
  // inventory that points to them.
  SeedItems_t made;
  rpgCharacterItems_c worn;
  worn.AddToInventory(made.Make(20, ItemTableFind("sword")));
  worn.AddToInventory(made.Make(21, ItemTableFind("bolts"), 40));
  worn.AddToInventory(made.Make(22, ItemTableFind("ring")));
  worn.AddToInventory(made.Make(23, ItemTableFind("money"), 7));
  // Equip goes by inventory slot, and the slots follow the order of the calls above: 0 is the
  // sword, 1 the bolts, 2 the ring. The money in slot 3 stays unworn.
  worn.Equip(0, 0);
  worn.Equip(1, 0);
  worn.Equip(2, 1);
  // A gap the reader closes up.
  worn.m_apInventory[9] = worn.m_apInventory[3];
  worn.m_apInventory[3] = nullptr;
  bool ok = ItemStreamWrite(folder + "/inventory_worn.bin", {}, &worn);
  // The money now sits in no slot, but "made" still holds it and releases it.
  worn.m_apInventory[9] = nullptr;

  rpgItemClass_t gone;
  // This record is local and never enters the tables, so a reader looking up the name finds
  // nothing.
  gone.m_szName = "gone_item";
  rpgCharacterItems_c lost;
  lost.AddToInventory(made.Make(30, &gone));
  // 65535 is the largest count that fits in 16 unsigned bits.
  lost.AddToInventory(made.Make(31, ItemTableFind("bolts"), 65535));
  lost.m_auEquipBits[0] = kRpgEquipWeapon;  // worn though its record is gone
  lost.m_aiPlace[0] = 0;
  // The call stands before "&& ok" so that this file is written even when an earlier one failed;
  // the other way round, the first failure would skip the rest.
  ok = ItemStreamWrite(folder + "/inventory_record_gone.bin", {}, &lost) && ok;

  rpgCharacterItems_c twice;
  twice.AddToInventory(made.Make(40, ItemTableFind("ring")));
  twice.m_apInventory[1] = twice.m_apInventory[0];  // one item in two slots: the reader refuses it
  ok = ItemStreamWrite(folder + "/inventory_twice.bin", {}, &twice) && ok;

  rpgCharacterItems_c none;
  rpgItemInfo_c sword(4, ItemTableFind("sword"));
  // The one inventory seed with an item ahead of the block; the others start with a count of zero.
  // It covers the change from the item list to the inventory.
  ok = ItemStreamWrite(folder + "/inventory_empty.bin", {&sword}, &none) && ok;
  return ok;
}
}  // namespace

bool WriteItemStreamSeeds(const std::string& folder) {
  // The tables must be loaded before the first ItemTableFind and stay until WriteInventorySeeds is
  // done, since that looks up records as well.
  ItemStreamFixtureTables();
  rpgItemInfo_c sword(4, ItemTableFind("sword")), bolts(5, ItemTableFind("bolts")),
      money(6, ItemTableFind("money"));
  sword.m_iPrice = 40;
  sword.m_iOwnerId = 12;
  bolts.m_iCount = 30;
  bolts.m_bFlag = 0;
  money.m_iPrice = 1;
  rpgItemClass_t gone;
  gone.m_szName = "gone_item";
  rpgItemInfo_c lost(7, &gone);
  bool ok = ItemStreamWrite(folder + "/empty.bin", {});
  ok = ItemStreamWrite(folder + "/items.bin", {&sword, &bolts, &money}) && ok;
  ok = ItemStreamWrite(folder + "/record_gone.bin", {&lost, &sword}) && ok;
  ok = ItemStreamWrite(folder + "/shared.bin", {&bolts, &bolts}) && ok;
  ok = WriteInventorySeeds(folder) && ok;
  ItemTablesFree();
  return ok;
}
