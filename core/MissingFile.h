// MissingFile.h -- the one warning line for a file that a loader looked for and did not find.
//
// Loaders that go on without a missing texture, mesh, sound or script (drawn untextured, left
// out, silent) say so, or a missing file passes unseen: a white square on the screen, a map
// without its props, a silent loading screen. Each missing name is reported once, with the file
// that asked for it, as one line:
//   Missing texture "smoke.tga" (asked for by "particles/smoke.prt")
// Who asks is a stack of scopes: a loader of a file that names others (a particle file, a frame
// description, a mesh, a script) opens a MissingFileAsker_c for the time it loads them; the
// innermost open scope is named, "[unknown]" when there is none. Main thread only.
#pragma once

enum MissingFileKind_e {
  MISSING_TEXTURE,
  MISSING_MESH,
  MISSING_SOUND,
  MISSING_SCRIPT,
  MISSING_KINDS,
};

// Warns once per kind and name (case-insensitive), through Warning and on standard error; later
// misses of the same name say nothing.
// A null or empty name is not a file and says nothing.
void WarnMissingFile(MissingFileKind_e kind, const char* name);
// Who asks for the files loaded now: the innermost open scope's file, or "[unknown]".
const char* MissingFileAsker();
// Forgets the names reported, so that they are reported again (the game's shutdown, tests).
void MissingFilesReset();
// Closes every open scope without its end: a fatal error that jumps back (the fuzz targets'
// recovery) leaves the loaders' scopes open, naming stack that is gone; "[unknown]" asks then.
void MissingFileAskersClear();

class MissingFileAsker_c {
 public:
  // The name is kept, not copied: it must live as long as the scope. An empty or null name asks
  // as the scope around it does.
  explicit MissingFileAsker_c(const char* asker);
  ~MissingFileAsker_c();
  MissingFileAsker_c(const MissingFileAsker_c&) = delete;
  MissingFileAsker_c& operator=(const MissingFileAsker_c&) = delete;
  const char* Name() const { return m_pszAsker; }

 private:
  const char* m_pszAsker;
  MissingFileAsker_c* m_pOuter;
};
