// ItemStreamFiles.cpp -- items' saved form written and read for the item stream fuzz target and
// its seeds.
#include "tools/ItemStreamFiles.h"

#include <algorithm>
#include <cstring>

#include "core/CsvReader.h"
#include "core/Serialize.h"
#include "core/Serializer.h"
#include "rpg/rpgItemInfo.h"
#include "rpg/rpgItemTable.h"

namespace {
void ReadTable(bool (*read)(CsvReader_c&), const char* text) {
  CsvReader_c reader;
  reader.OpenMemory(text, static_cast<uint32_t>(std::strlen(text)), 2);
  read(reader);
}
}  // namespace

void ItemStreamFixtureTables() {
  ReadTable(ItemClassTableRead,
            "@head,inventory_orientation\nWC_SWORD_1H,vertical\nWC_BOLT,vertical\nIC_MONEY,horizontal\n");
  ReadTable(ItemSubclassTableRead,
            "@head,item_class,pack\nblade,WC_SWORD_1H,0\nbolts,WC_BOLT,1\nmoney,IC_MONEY,1\n");
  ReadTable(
      ItemTableRead,
      "@head,item_subclass,item_price,Color\nsword,blade,20,WHITE\nbolts,bolts,1,WHITE\nmoney,money,1,\n");
}

bool ItemStreamWrite(const std::string& path, const std::vector<rpgItemInfo_c*>& items) {
  Writeable_c stream(path.c_str(), kItemStreamVersion);
  bool written = stream.Open();
  if (written) {
    uint32_t count = static_cast<uint32_t>(items.size());
    stream.TransferValue(count);
    for (rpgItemInfo_c* item : items) {
      rpgItemInfo_c* written_item = item;
      SerializerTransferObject(stream, written_item);
    }
    written = !stream.HasError();
  }
  SerializerTableClear();
  return stream.Close() && written;
}

bool ItemStreamRead(File_c* file, std::vector<rpgItemInfo_c*>* items) {
  Readable_c stream(file, kItemStreamVersion);
  stream.SetRefusesDamage();
  bool read = stream.Open();
  if (read) {
    uint32_t count = 0;
    stream.TransferValue(count);
    if (count > kItemStreamMaxItems) stream.SetError();
    for (uint32_t i = 0; i < count && !stream.HasError(); ++i) {
      rpgItemInfo_c* item = nullptr;
      SerializerTransferObject(stream, item);
      if (item && std::find(items->begin(), items->end(), item) == items->end()) items->push_back(item);
    }
    read = !stream.HasError();
  }
  stream.Close();
  SerializerTableClear();
  return read;
}

bool WriteItemStreamSeeds(const std::string& folder) {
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
  ItemTablesFree();
  return ok;
}
