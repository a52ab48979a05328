// ChainedListsRestore.h -- bringing back the lists the close of the main window empties.
//
// The close empties the callback lists and, through their chain, the lists of static objects (the
// stream factories, the named random generators), which those objects cannot enter again. A
// program that starts again in the same process (the tests do, many times) puts them back.
#pragma once

// The factories the close took out of the list come back, older than any made since.
void SerializerListRestore();
// The named generators the close took out of the list come back, older than any made since.
void RandomGeneratorListRestore();
