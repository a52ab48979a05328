// CharacterMarks.cpp -- the character and place marks of a party character and their saved form.
#include "rpg/CharacterMarks.h"

#include <cstring>

#include "core/Report.h"
#include "core/Serialize.h"
#include "rpg/CharacterQuestTable.h"

namespace {
// Bytes of one saved record: the name, then the exclamation and colour, or the colour alone.
constexpr uint32_t kCharacterMarkBytes = kMarkNameSize + 8;
// Both sizes must match the fields CharacterMarksTransfer moves, because its check of the counts
// multiplies by them: 32 + 4 + 4 = 40 for a character, 32 + 4 = 36 for a place.
constexpr uint32_t kPlaceMarkBytes = kMarkNameSize + 4;

// The name cut to 31 characters, the rest of the buffer zeroed so the saved bytes are the same
// for the same name.
void CopyName(const char* name, char (&out)[kMarkNameSize]) {
  std::memset(out, 0, sizeof(out));
  // A null name leaves the empty string, which then serves as an ordinary key. Copying one byte
  // less than the buffer keeps the last zero in place.
  if (name) std::strncpy(out, name, sizeof(out) - 1);
}

// Takes ownership of the record. Any result but HASH_INSERTED frees it, so callers must go on with
// the returned pointer and not the one they passed.
CharacterMark_t* Insert(CharacterMarks_c* marks, CharacterMark_t* mark) {
  if (marks->m_Characters.Insert(mark, mark->m_szName) == HASH_INSERTED) return mark;
  delete mark;
  return nullptr;
}

// For reading only. The saved 32 bytes may hold no zero, so the last one is overwritten before the
// name is used as a string.
bool TransferName(Serializeable_c* stream, char (&name)[kMarkNameSize]) {
  if (!stream->Transfer(name, kMarkNameSize)) return false;
  name[kMarkNameSize - 1] = 0;
  return true;
}
}  // namespace

CharacterMarks_c::~CharacterMarks_c() { CharacterMarksClear(this); }

CharacterMark_t* CharacterMarksFind(CharacterMarks_c* marks, const char* name) {
  if (!marks) return nullptr;
  char key[kMarkNameSize];
  // Cut in the same way as the stored names; a 40-character name is searched by its first 31 and
  // so finds the record it made.
  CopyName(name, key);
  return marks->m_Characters.Get(key);
}

CharacterMark_t* CharacterMarksAdd(const char* name, CharacterMarks_c* marks) {
  if (!marks) return nullptr;
  if (CharacterMark_t* mark = CharacterMarksFind(marks, name)) return mark;
  auto* mark = new CharacterMark_t;
  CopyName(name, mark->m_szName);
  return Insert(marks, mark);
}

bool CharacterMarksSetExclamation(CharacterMarks_c* marks, int32_t value, const char* name) {
  CharacterMark_t* mark = CharacterMarksAdd(name, marks);
  // A new record starts at -1, so setting -1 on an unknown name adds the record and still returns
  // false.
  if (!mark || mark->m_iExclamation == value) return false;
  mark->m_iExclamation = value;
  return true;
}

bool CharacterMarksResetExclamation(const char* name, CharacterMarks_c* marks) {
  // Find rather than Add, so resetting an unknown name creates no record.
  CharacterMark_t* mark = CharacterMarksFind(marks, name);
  if (!mark) return true;
  if (mark->m_iExclamation == -1) return false;
  mark->m_iExclamation = -1;
  return true;
}

bool CharacterMarkUnmark(const char* name, CharacterMarks_c* marks) {
  CharacterMark_t* mark = CharacterMarksFind(marks, name);
  if (!mark) return false;
  // The record is not removed because it also carries the exclamation.
  mark->m_uColour = 0;
  return true;
}

bool CharacterMarksMarkCharacter(CharacterMarks_c* marks, const char* name, uint32_t colour) {
  // Checked before the add, so an unknown name leaves no record behind. The quest table
  // lower-cases the name for its search, while the mark is filed under the caller's spelling. A
  // null name is not found either and is warned of as an empty one.
  if (!CharacterQuestFind(name)) {
    Warning("Lua MarkCharacter: no character with techname '%s' was found in 'character_quest.csv'",
            name ? name : "");
    return false;
  }
  CharacterMark_t* mark = CharacterMarksAdd(name, marks);
  if (!mark) return false;
  mark->m_uColour = colour;
  return true;
}

PlaceMark_t* PlaceMarkFind(CharacterMarks_c* marks, const char* place) {
  if (!marks) return nullptr;
  char key[kMarkNameSize];
  CopyName(place, key);
  // Places are few enough fields to sit in a plain array, searched in the order they were added;
  // the first match is returned.
  for (PlaceMark_t* mark : marks->m_Places)
    if (std::strcmp(mark->m_szName, key) == 0) return mark;
  return nullptr;
}

bool PlaceMarkSet(CharacterMarks_c* marks, const char* place, uint32_t colour) {
  if (!marks) return false;
  PlaceMark_t* mark = PlaceMarkFind(marks, place);
  if (!mark) {
    mark = new PlaceMark_t;
    CopyName(place, mark->m_szName);
    // The array owns the record from here on; CharacterMarksClear deletes it.
    marks->m_Places.Push(mark);
  }
  mark->m_uColour = colour;
  return true;
}

bool PlaceMarksRemove(CharacterMarks_c* marks, const char* place) {
  PlaceMark_t* mark = PlaceMarkFind(marks, place);
  if (!mark) return false;
  mark->m_uColour = 0;
  return true;
}

void CharacterMarksClear(CharacterMarks_c* marks) {
  if (!marks) return;
  // The records go first, while the table still leads to them. Emptying both containers afterwards
  // is what lets the destructor follow an explicit clear without deleting anything twice.
  for (auto* entry = marks->m_Characters.First(); entry; entry = marks->m_Characters.Next(entry))
    delete entry->m_pValue;
  marks->m_Characters.Clear();
  for (PlaceMark_t* mark : marks->m_Places) delete mark;
  marks->m_Places.Free();
}

bool CharacterMarksTransfer(Serializeable_c* stream, CharacterMarks_c* marks) {
  if (stream->IsReading()) {
    uint32_t characters = 0, places = 0;
    // Null marks are tested first, so the stream is put in error before any count is read.
    if (!marks || !stream->TransferValue(characters) || !stream->TransferValue(places)) {
      stream->SetError();
      return false;
    }
    // Two characters and one place need 2 * 40 + 36 = 116 bytes. The sum is 64-bit because
    // 107374183 characters would wrap to 24 in 32 bits and pass the check.
    const uint64_t bytes = uint64_t{characters} * kCharacterMarkBytes + uint64_t{places} * kPlaceMarkBytes;
    // Runs before the first allocation, so a false count cannot start a long run of them.
    if (bytes > stream->BytesLeft()) {
      stream->SetError();
      return false;
    }
    for (uint32_t i = 0; i < characters; ++i) {
      auto* mark = new CharacterMark_t;
      if (!TransferName(stream, mark->m_szName) || !stream->TransferValue(mark->m_iExclamation) ||
          !stream->TransferValue(mark->m_uColour)) {
        // The record belongs to no container yet and must be freed here. Records read before it
        // stay in the marks.
        delete mark;
        return false;
      }
      // The result is ignored on purpose: a refused record is freed inside, and its bytes are
      // already consumed, so the next record still starts in the right place.
      Insert(marks, mark);
    }
    for (uint32_t i = 0; i < places; ++i) {
      auto* mark = new PlaceMark_t;
      if (!TransferName(stream, mark->m_szName) || !stream->TransferValue(mark->m_uColour)) {
        delete mark;
        return false;
      }
      marks->m_Places.Push(mark);
    }
    return !stream->HasError();
  }

  // Counted by the same walk that writes the records below, so the count and the records agree;
  // the marks must not change in between.
  uint32_t characters = 0;
  if (marks)
    for (auto* entry = marks->m_Characters.First(); entry; entry = marks->m_Characters.Next(entry))
      ++characters;
  uint32_t places = marks ? static_cast<uint32_t>(marks->m_Places.Count()) : 0;
  if (!stream->TransferValue(characters) || !stream->TransferValue(places)) return false;
  if (!marks) return true;
  for (auto* entry = marks->m_Characters.First(); entry; entry = marks->m_Characters.Next(entry)) {
    CharacterMark_t* mark = entry->m_pValue;
    // Writes all 32 bytes of the name; CopyName and TransferName have already ended it, so nothing
    // is changed here. The field order must match the reading branch.
    if (!stream->Transfer(mark->m_szName, kMarkNameSize) || !stream->TransferValue(mark->m_iExclamation) ||
        !stream->TransferValue(mark->m_uColour))
      return false;
  }
  for (PlaceMark_t* mark : marks->m_Places)
    if (!stream->Transfer(mark->m_szName, kMarkNameSize) || !stream->TransferValue(mark->m_uColour))
      return false;
  return true;
}
