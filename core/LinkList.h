// LinkList.h -- the one list of the links that a lower layer declares for a higher one to fill.
//
// A layer never includes a later one: where it needs something of a later layer it declares a
// function pointer (a link) that the later layer, or the game's start, fills. A link nobody fills
// is a feature that silently does nothing in the running game while its tests, which fill it with
// a stub, pass. So every link enters itself here, in the file that defines it, and the game's
// start is checked against the list: after it, each link is filled, or its entry says why the game
// leaves it empty.
//
// Entries are static objects of the file that defines the link; the list itself is a plain table
// that exists before any constructor runs, so no order of construction matters. Main thread only.
#pragma once

class Link_c {
 public:
  using IsFilled_t = bool (*)();

  // name: the link as the code spells it ("g_SceneMeshLinks.m_pfnGroundHeight"); isFilled: true
  // once it holds more than its empty value (null, or the stand-in its layer puts there);
  // emptyBecause: null for a link the game's start must fill, or why the game leaves it empty.
  Link_c(const char* name, IsFilled_t isFilled, const char* emptyBecause = nullptr);
  Link_c(const Link_c&) = delete;
  Link_c& operator=(const Link_c&) = delete;

  const char* GetName() const { return m_pszName; }
  const char* GetEmptyBecause() const { return m_pszEmptyBecause; }
  bool IsFilled() const { return m_pfnIsFilled(); }

 private:
  const char* m_pszName;
  IsFilled_t m_pfnIsFilled;
  const char* m_pszEmptyBecause;
};

// An entry for a link that is empty while null, named as it is spelt:
//   const Link_c kLinks[] = {LINK_ENTRY(g_SceneMeshLinks.m_pfnGroundHeight), ...};
#define LINK_ENTRY(link) Link_c(#link, [] { return (link) != nullptr; })
// An entry for a link that the game leaves empty on purpose, with the reason.
#define LINK_ENTRY_LEFT_EMPTY(link, why) \
  Link_c(                                \
      #link, [] { return (link) != nullptr; }, why)
// An entry for a link that is empty while it holds its layer's stand-in.
#define LINK_ENTRY_OVER(link, standIn) Link_c(#link, [] { return (link) != nullptr && (link) != (standIn); })

// The links entered so far, in the order of entry.
int LinkListCount();
const Link_c* LinkListAt(int index);
// The entry of that name; null when none has it.
const Link_c* LinkListFind(const char* name);
