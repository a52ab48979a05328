// SpellBookFiles.h -- a spell book in its saved form (after a version word), as the spell book
// fuzz target reads it, and the seed inputs, written through the book's own transfer.
#pragma once
#include <cstdint>
#include <string>

class File_c;
class rpgSpellBook_c;

constexpr uint32_t kSpellBookVersion = 0x00010000;

// A book with learned spells on the first, the perk and the last pages, marks, points and offers.
void SpellBookDemo(rpgSpellBook_c* book);
// The version word and the book; false when the file cannot be written.
bool SpellBookWrite(const std::string& path, rpgSpellBook_c* book);
// The version word and the book from the file (its reference taken over), damage refused; false
// when the stream failed.
bool SpellBookRead(File_c* file, rpgSpellBook_c* book);
// The seeds: an empty book and the demo book.
bool WriteSpellBookSeeds(const std::string& folder);
