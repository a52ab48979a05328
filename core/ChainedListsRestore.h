// ChainedListsRestore.h -- bringing back the lists the close of the main window empties.
//
// The close empties the callback lists and, through their chain, the lists of static objects (the
// stream factories, the named random generators), which those objects cannot enter again. A
// program that starts again in the same process (the tests do, many times) puts them back.
#pragma once

// Puts the chain from `from` after the last node of `head`'s list (nodes linked through m_pNext
// and m_pPrev), so that it stays older than what the list holds; `from` is left empty.
template <class Node>
void ChainAppend(Node*& head, Node*& from) {
  if (!from) return;
  Node* last = head;
  while (last && last->m_pNext) last = last->m_pNext;
  if (last) {
    last->m_pNext = from;
    from->m_pPrev = last;
  } else {
    head = from;
  }
  from = nullptr;
}

// The factories the close took out of the list come back, older than any made since.
void SerializerListRestore();
// The named generators the close took out of the list come back, older than any made since.
void RandomGeneratorListRestore();
