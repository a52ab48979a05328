// rpgCastIntersects.h -- a server world's pool of cast-intersection records: the characters and
// objects a cast's shapes met, kept per world so that no cast allocates its own.
//
// The world holds one from its construction and releases its records first when it goes; the
// records and the operations that fill them are the casting's. Main thread only.
#pragma once

class rpgCastIntersects_c {
 public:
  // Gives back every record the pool handed out.
  void ReleaseAll() {}
};
