// TalkTablesFuzz.cpp -- fuzz target: any "talk_schemes.csv" and "talk_content.csv" (the input's
// bytes before its first NUL byte and after it) read into the talk tables over a small media of
// maps, characters, story characters and filling dialogues.
//
// Every kept scheme has its name and label ended within their buffers and refers only to records
// of those tables; every content has at most 32 phrases of filling dialogues; a pick for any label
// of the tables gives null or a content of a scheme of that label; the free leaves nothing.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/FileTable.h"
#include "net/FillingDialogs.h"
#include "net/MapInfoTable.h"
#include "rpg/CharacterQuestTable.h"
#include "rpg/TalkSchemes.h"
#include "rpg/rpgCharacterInfo.h"
#include "rpg/rpgCharacterTable.h"
#include "tests/fuzz/FuzzInputFile.h"

namespace {
constexpr char kMaps[] = "@head,lit_name\nvale.ls,Vale\ntown.ls,Town\n";
constexpr char kCharacters[] =
    "@head,Class,Gender,Alignment\nguard,ANIMAL,male,good\nwitch,ANIMAL,female,evil\n";
constexpr char kStory[] = "@head,CharacterLiteraryName\nsmith,Brom\nguard,Captain\n";
constexpr char kFillings[] = "@head,Text\nhello,Hello.\nbye,Bye.\nweather,Rain.\n";

struct Media_t {
  FuzzMediaFile_c m_Maps{"maps.csv", kMaps, sizeof(kMaps) - 1};
  FuzzMediaFile_c m_Characters{"characters.csv", kCharacters, sizeof(kCharacters) - 1};
  FuzzMediaFile_c m_Story{"character_quest.csv", kStory, sizeof(kStory) - 1};
  FuzzMediaFile_c m_Fillings{"filling_dialogs.csv", kFillings, sizeof(kFillings) - 1};
  FuzzMediaFile_c m_Schemes{"talk_schemes.csv"};
  FuzzMediaFile_c m_Contents{"talk_content.csv"};
  rpgCharacterInfo_c m_aTalkers[3];

  Media_t() {
    for (File_c* file : {static_cast<File_c*>(&m_Maps), static_cast<File_c*>(&m_Characters),
                         static_cast<File_c*>(&m_Story), static_cast<File_c*>(&m_Fillings),
                         static_cast<File_c*>(&m_Schemes), static_cast<File_c*>(&m_Contents)})
      if (!FileHashInsert(file)) std::abort();
    MapInfoTableLoad();
    RpgCharacterTableLoad("characters.csv");
    CharacterQuestTableLoad();
    FillingDialogsLoad();
    // A named character, one of the story only, and one with neither record.
    m_aTalkers[0].m_pCharacterRecord = CharacterTableFind("guard");
    m_aTalkers[0].m_pQuestRecord = CharacterQuestIdByName("guard");
    m_aTalkers[0].m_iAlignment = 0;
    m_aTalkers[1].m_pQuestRecord = CharacterQuestIdByName("smith");
    m_aTalkers[1].m_iAlignment = 1;
    m_aTalkers[2].m_iAlignment = 7;
  }
};

Media_t& Media() {
  static Media_t media;
  return media;
}

void CheckText(const char* text, size_t capacity) {
  if (!std::memchr(text, 0, capacity)) std::abort();
}

template <typename List_t>
void CheckEntries(const List_t& list) {
  for (auto* entry : list)
    if (!entry) std::abort();
}

// The content is one of a scheme of the label.
bool OfLabel(const TalkContent_t* content, const char* label) {
  for (const TalkScheme_t* scheme : TalkSchemesAll())
    if (std::strcmp(scheme->m_szLabel, label) == 0)
      for (const TalkContent_t* own : scheme->m_Contents)
        if (own == content) return true;
  return false;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > UINT32_MAX) return 0;
  Media_t& media = Media();
  const auto* split = static_cast<const uint8_t*>(std::memchr(data, 0, size));
  const size_t schemes = split ? static_cast<size_t>(split - data) : size;
  media.m_Schemes.Set(data, schemes);
  media.m_Contents.Set(split ? split + 1 : data, split ? size - schemes - 1 : 0);
  TalkTablesLoad();

  const auto& all = TalkSchemesAll();
  if (all.Count() > 4096) std::abort();
  for (const TalkScheme_t* scheme : all) {
    CheckText(scheme->m_szName, sizeof(scheme->m_szName));
    CheckText(scheme->m_szLabel, sizeof(scheme->m_szLabel));
    CheckEntries(scheme->m_Maps);
    CheckEntries(scheme->m_TalkerCharacters);
    CheckEntries(scheme->m_TalkerQuestCharacters);
    CheckEntries(scheme->m_ListenerCharacters);
    CheckEntries(scheme->m_ListenerQuestCharacters);
    for (const TalkContent_t* content : scheme->m_Contents) {
      if (!content || content->m_iPhraseCount < 0 || content->m_iPhraseCount > kTalkPhrases) std::abort();
      for (int32_t i = 0; i < content->m_iPhraseCount; ++i)
        for (const FillingDialog_t* dialog : content->m_aPhrases[i])
          if (!dialog || FindFillingDialog(dialog->m_szName) != dialog) std::abort();
    }
  }

  const MapInfo_t* maps[] = {nullptr, FindMapInfo("vale.ls")};
  const rpgCharacterInfo_c* listeners[] = {nullptr, &media.m_aTalkers[0]};
  for (int32_t i = 0; i < all.Count() && i < 16; ++i) {
    const std::string label = all[i]->m_szLabel;
    for (const rpgCharacterInfo_c& talker : media.m_aTalkers)
      for (const MapInfo_t* map : maps)
        for (const rpgCharacterInfo_c* listener : listeners) {
          const TalkContent_t* content = PickTalkScheme(&talker, listener, label.c_str(), map);
          if (content && !OfLabel(content, label.c_str())) std::abort();
        }
  }
  TalkTablesFree();
  return 0;
}
