// LinkedList.h -- the intrusive lists: tail-linked node lists, head/tail lists, owned chains.
//
// The lists own nothing and allocate nothing; nodes carry their own links (m_pNext, m_pPrev).
//  - A tail-linked node list is known by its head node; appending walks to the last node.
//  - A head/tail list is held by its owner as a head and a tail pointer.
//  - An owned chain is singly linked (m_pNext); each node points at its owner record
//    (m_pOwner), which points back at the chain (m_pChain).
//  - A QLink_T<N> is a link a record carries as a base, one per list it can be in (N tells the
//    lists apart); its back-link points at the previous link's next field or at the list's head,
//    so a record leaves its list without knowing the head.
#pragma once

// Links the node behind the last node of the list and returns the head, which is the node
// itself when the list was empty.
template <typename Node_t>
Node_t* TailListAppend(Node_t* head, Node_t* node) {
  node->m_pNext = nullptr;
  if (!head) {
    node->m_pPrev = nullptr;
    return node;
  }
  Node_t* last = head;
  while (last->m_pNext) last = last->m_pNext;
  last->m_pNext = node;
  node->m_pPrev = last;
  return head;
}

template <typename Node_t>
struct HeadTailList_T {
  Node_t* m_pHead = nullptr;
  Node_t* m_pTail = nullptr;

  // Links the node after the tail.
  void Append(Node_t* node) {
    node->m_pNext = nullptr;
    node->m_pPrev = m_pTail;
    if (m_pTail)
      m_pTail->m_pNext = node;
    else
      m_pHead = node;
    m_pTail = node;
  }

  // Joins the node's neighbours, moves the head or tail when the node was at an end, and
  // clears both of the node's links.
  void Unlink(Node_t* node) {
    if (node->m_pPrev)
      node->m_pPrev->m_pNext = node->m_pNext;
    else if (m_pHead == node)
      m_pHead = node->m_pNext;
    if (node->m_pNext)
      node->m_pNext->m_pPrev = node->m_pPrev;
    else if (m_pTail == node)
      m_pTail = node->m_pPrev;
    node->m_pNext = nullptr;
    node->m_pPrev = nullptr;
  }

  bool IsEmpty() const { return m_pHead == nullptr; }
};

template <int N>
struct QLink_T {
  QLink_T* m_pNext = nullptr;
  QLink_T** m_ppBack = nullptr;  // null while the link is in no list

  bool IsLinked() const { return m_ppBack != nullptr; }

  // Links this (which must be in no list) at the head of the list.
  void PushFront(QLink_T*& head) {
    m_pNext = head;
    if (head) head->m_ppBack = &m_pNext;
    head = this;
    m_ppBack = &head;
  }

  // Leaves the list, if in one; both fields are cleared.
  void Unlink() {
    if (!m_ppBack) return;
    *m_ppBack = m_pNext;
    if (m_pNext) m_pNext->m_ppBack = m_ppBack;
    m_pNext = nullptr;
    m_ppBack = nullptr;
  }
};

// Deletes every node of an owned chain and clears the owner's pointer to it.
template <typename Node_t>
void ChainFree(Node_t* first) {
  if (!first) return;
  if (first->m_pOwner && first->m_pOwner->m_pChain == first) first->m_pOwner->m_pChain = nullptr;
  while (first) {
    Node_t* next = first->m_pNext;
    delete first;
    first = next;
  }
}
