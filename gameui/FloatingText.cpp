// FloatingText.cpp -- the floating-text set: its frames, pools, queues and per-frame step.
#include "gameui/FloatingText.h"

#include <cmath>
#include <cstring>
#include <new>

#include "HXWorld/ScreenFade.h"
#include "characters/NPC.h"
#include "characters/ObjectIdTables.h"
#include "core/MemoryPool.h"
#include "core/Report.h"
#include "core/String.h"
#include "gameui/CharacterScreen.h"
#include "gameui/FloatingTextBoxes.h"
#include "gameui/UITables.h"
#include "ui/FramePictures.h"

namespace {
// Turns text requests into boxes on seven frames, then ages, places and deletes those boxes at
// each update. Messages and queued remarks are first copied into two linked queues and served by
// FloatingTextsUpdate; the other kinds get their box at once in ShowFloatingText.
// FloatingTextsCreate sets up the pools for boxes and request copies before the set, and
// FloatingTextsDestroy must empty the set before it deletes them. A frame of the set can be
// deleted from elsewhere, so ShowFloatingText and FloatingTextsUpdate first check SetIntact.
constexpr int32_t kPoolItems = 256;
constexpr int32_t kChatLines = 34;  // the line that makes this many drops the oldest
constexpr float kChatX = 0.04f, kChatBottom = 0.81f, kChatWidth = 0.5f;
// The age a queued remark's box must reach before the next queued remark of the same owner
// appears.
constexpr double kRemarkGap = 0.19;
constexpr uint32_t kCentreNoClip = 0x101;
constexpr uint32_t kAnchored = 0x109;

// The text frames come first, so loops that stop at FRAME_TEXT_COUNT leave the background alone. A
// new text frame belongs before that entry.
enum SetFrame_t : int32_t {
  FRAME_REMARK = 0,
  FRAME_POS,
  FRAME_DIALOG,
  FRAME_CHAT,
  FRAME_MESSAGE,
  FRAME_NPC_CHAT,
  FRAME_ANNOUNCE,
  FRAME_TEXT_COUNT,  // the seven text frames
  FRAME_BACKGROUND = FRAME_TEXT_COUNT,
  FRAME_COUNT,
};
// In the order of SetFrame_t, which indexes this table; FloatingTextFrame also finds frames by
// these names.
constexpr const char* kFrameNames[FRAME_COUNT] = {"remark_frame",  "floating_pos_frame", "dialog_frame",
                                                  "chat_frame",    "message_frame",      "npc_chat_frame",
                                                  "announce_frame", "message_background"};

// A doubly linked list that owns its requests; each comes from g_pRequestPool. Head and tail are
// both null when it is empty.
struct RequestQueue_t {
  FloatingTextRequest_t* m_pHead = nullptr;
  FloatingTextRequest_t* m_pTail = nullptr;
};

// An entry of m_apFrames turns null when its frame is deleted elsewhere. m_pBackground has no such
// check of its own and may be used only while the background frame exists.
struct FloatingTextSet_t {
  RequestQueue_t m_Remarks;
  RequestQueue_t m_Messages;
  Frame_c* m_apFrames[FRAME_COUNT] = {};
  FrameFilledRect_c* m_pBackground = nullptr;
};

FloatingTextSet_t* g_pSet = nullptr;
StaticMemoryPool_c* g_pBoxPool = nullptr;
StaticMemoryPool_c* g_pRequestPool = nullptr;
int32_t g_iSequenceDepth = 0;  // lives beside the set: a sequence may run while it is rebuilt
// Holds the latest request even when ShowFloatingText refused it, for instance because no set
// existed.
FloatingTextRequest_t g_Last = {};
int32_t g_iCount = 0;

Frame_c* SetFrame(int32_t which) { return g_pSet ? g_pSet->m_apFrames[which] : nullptr; }

// Every frame of the set is there: another owner of the frame list may have deleted one.
bool SetIntact() {
  if (!g_pSet) return false;
  for (Frame_c* frame : g_pSet->m_apFrames)
    if (!frame) return false;
  return true;
}

// A plain frame of the set, that tells the set as it goes.
class SetFrame_c : public Frame_c {
 public:
  SetFrame_c() = default;
  // Clears the frame's entry in the set, which would otherwise keep a pointer to a deleted frame.
  ~SetFrame_c() override { FloatingTextFrameGone(this); }
};

// ---- Queues ---------------------------------------------------------------------------------
FloatingTextRequest_t* CopyRequest(const FloatingTextRequest_t* request) {
  void* item = g_pRequestPool->Alloc(static_cast<int>(sizeof(FloatingTextRequest_t)));
  auto* copy = new (item) FloatingTextRequest_t(*request);
  // Ends the text even if the source filled the whole array without a terminator.
  copy->m_szText[sizeof(copy->m_szText) - 1] = '\0';
  // The copied links belong to wherever the source stood and must not be carried into another
  // queue.
  copy->m_pNext = copy->m_pPrev = nullptr;
  return copy;
}

void FreeRequest(FloatingTextRequest_t* request) {
  if (!g_pRequestPool->Free(request)) FatalError("Not a StaticMemoryPool_T pointer");
}

// Takes the request out without freeing it. A missing neighbour means the queue's own head or tail
// is changed instead, so removing the sole request leaves both null.
void Unlink(RequestQueue_t* queue, FloatingTextRequest_t* request) {
  (request->m_pPrev ? request->m_pPrev->m_pNext : queue->m_pHead) = request->m_pNext;
  (request->m_pNext ? request->m_pNext->m_pPrev : queue->m_pTail) = request->m_pPrev;
  // The links are cleared here, so a loop that removes requests has to save the next one
  // beforehand.
  request->m_pNext = request->m_pPrev = nullptr;
}

// With a null position the request goes to the tail, which also covers an empty queue.
void InsertBefore(RequestQueue_t* queue, FloatingTextRequest_t* at, FloatingTextRequest_t* request) {
  if (!at) {
    request->m_pPrev = queue->m_pTail;
    request->m_pNext = nullptr;
    (queue->m_pTail ? queue->m_pTail->m_pNext : queue->m_pHead) = request;
    queue->m_pTail = request;
    return;
  }
  request->m_pNext = at;
  request->m_pPrev = at->m_pPrev;
  (at->m_pPrev ? at->m_pPrev->m_pNext : queue->m_pHead) = request;
  at->m_pPrev = request;
}

void EmptyQueue(RequestQueue_t* queue) {
  while (FloatingTextRequest_t* head = queue->m_pHead) {
    Unlink(queue, head);
    FreeRequest(head);
  }
}

int32_t QueueLength(const RequestQueue_t& queue) {
  int32_t count = 0;
  for (const FloatingTextRequest_t* r = queue.m_pHead; r; r = r->m_pNext) ++count;
  return count;
}

// ---- Boxes ----------------------------------------------------------------------------------
FrameTextBox_c* BoxOf(FrameObject_c* object) { return dynamic_cast<FrameTextBox_c*>(object); }

// Takes the first object again each time, so no pointer to a deleted object is followed. A null
// frame is allowed because an entry of the set may have been cleared.
void DeleteBoxes(Frame_c* frame) {
  if (!frame) return;
  while (FrameObject_c* first = frame->GetFirstObject()) frame->DeleteObject(first);
}

// The font is the request's own, else the "default" row, else the engine's. The request is not
// const because the default row's line spacing is written back into it.
void SetUpBox(FrameTextBox_c* box, FloatingTextRequest_t* request) {
  box->SetColor(request->m_uColour);
  if (request->m_szFont[0]) {
    box->SetFont(request->m_szFont, request->m_fKerning, request->m_fLineSpacing);
  } else if (const UIFontRec_t* font = UIFontTableFind("default")) {
    box->SetFont(font->m_szName, font->m_fKerning, font->m_fLinespacing);
    request->m_fLineSpacing = font->m_fLinespacing;
  } else {
    // Without the row: the engine's own font.
    static bool s_bWarned = false;
    if (!s_bWarned) Warning("ShowFloatingText: \"fonts.csv\" has no \"default\" row; the engine's font is used");
    s_bWarned = true;
    box->SetFont("courier_new", 0.0f, 0.0f);
  }
  box->SetText(request->m_szText);
  // Both start equal, so total minus remaining is the box's age, which ServeRemarks relies on.
  box->m_dTotalTime = box->m_dRemaining = request->m_fDisplayTime;
  // A display time of 0 marks the box as held instead of giving it no time at all.
  box->m_bHold = request->m_fDisplayTime == 0.0f;
  box->m_iMode = request->m_iKind;
  box->SetFadeTimes(request->m_fFadeIn, request->m_fFadeOut);
}

template <class T>
T* NewBox(int32_t which) {
  T* box = new T;
  // The frame is not checked for null, so callers must have made sure that the set is intact.
  SetFrame(which)->AddObject(box, true);
  return box;
}

// ---- Message queue --------------------------------------------------------------------------
bool MessageShown() { return SetFrame(FRAME_MESSAGE)->GetFirstObject() != nullptr; }

// Only priorities 0 to 2 cut the shown message short. The -1 set by FloatingTextInit lets it run
// its time.
void PreemptMessage(int32_t priority) {
  if (priority < 0 || priority > 2) return;
  for (FrameObject_c* o = SetFrame(FRAME_MESSAGE)->GetFirstObject(); o; o = o->Next())
    if (FrameTextBox_c* box = BoxOf(o)) box->CutShort();
}

void QueueMessage(const FloatingTextRequest_t* request) {
  RequestQueue_t& queue = g_pSet->m_Messages;
  FloatingTextRequest_t* copy = CopyRequest(request);
  // With nothing on screen the message joins the tail whatever its priority; the order by priority
  // applies only while a message is shown.
  if (!MessageShown()) {
    InsertBefore(&queue, nullptr, copy);
    return;
  }
  if (!queue.m_pHead) {
    // With none waiting the new message is next in line, so it may cut the shown one short.
    PreemptMessage(copy->m_iPriority);
    InsertBefore(&queue, nullptr, copy);
    return;
  }
  // Only two waiting messages of priority 0 are kept.
  int32_t zeros = 0;
  for (FloatingTextRequest_t* r = queue.m_pHead; r;) {
    FloatingTextRequest_t* next = r->m_pNext;
    // Counted from the head: the first two of priority 0 stay and later ones are freed. The new
    // copy is not in the queue yet and is not counted.
    if (r->m_iPriority == 0 && ++zeros > 2) {
      Unlink(&queue, r);
      FreeRequest(r);
    }
    r = next;
  }
  // Finds the first request of lower priority. With 2, 1, 1, 0 waiting, a new 1 goes before the 0,
  // so equal priorities keep their order of arrival.
  FloatingTextRequest_t* at = queue.m_pHead;
  while (at && at->m_iPriority >= copy->m_iPriority) at = at->m_pNext;
  InsertBefore(&queue, at, copy);
  // Only a message that has become the next to be served cuts the shown one short; one placed
  // further back leaves it alone.
  if (queue.m_pHead == copy) PreemptMessage(copy->m_iPriority);
}

void ServeMessages() {
  RequestQueue_t& queue = g_pSet->m_Messages;
  FloatingTextRequest_t* head = queue.m_pHead;
  // One message is shown at a time. One that was cut short still counts as shown until StepBoxes
  // deletes its box.
  if (!head || MessageShown()) return;
  FrameTextBox_c* box = NewBox<FrameTextBox_c>(FRAME_MESSAGE);
  SetUpBox(box, head);
  // Only this kind is centred near the top and has the background fitted to its text; the plain
  // kind is placed by neither step.
  if (head->m_iKind == FLOATING_MESSAGE) {
    box->SetPositionDirect(0.5f, 0.063f);
    box->SetJustification(kCentreNoClip);
    float width = 0.0f, height = 0.0f;
    box->MeasureText(&width, &height, false);
    // The background keeps its width and takes the height of the text plus a small margin.
    g_pSet->m_pBackground->SetSize(g_pSet->m_pBackground->m_fW, height + 0.006f);
  }
  Unlink(&queue, head);
  // Freed last, because the box is filled from the request and its kind is read above.
  FreeRequest(head);
}

// ---- Remarks --------------------------------------------------------------------------------
void ServeRemarks() {
  RequestQueue_t& queue = g_pSet->m_Remarks;
  // The whole queue is walked, so an owner whose remark has to wait does not hold up the remarks
  // of others.
  for (FloatingTextRequest_t* r = queue.m_pHead; r;) {
    FloatingTextRequest_t* next = r->m_pNext;
    bool waits = false;
    for (FrameObject_c* o = SetFrame(FRAME_REMARK)->GetFirstObject(); o && !waits; o = o->Next()) {
      FrameTextBox_c* box = BoxOf(o);
      // A box with total 3.0 and 2.9 remaining has age 0.1, below 0.19, so the owner's next remark
      // waits; at 2.8 it may appear. A box made earlier in this same walk has age 0, which spaces
      // out remarks queued together.
      waits = box && box->m_iMode == FLOATING_REMARK_QUEUED && box->m_iOwnerId == r->m_iOwnerId &&
              box->m_dTotalTime - box->m_dRemaining < kRemarkGap;
    }
    if (!waits) {
      FrameTextBox_c* box = NewBox<FrameTextBox_c>(FRAME_REMARK);
      SetUpBox(box, r);
      box->m_fSpeed = r->m_fSpeed;
      box->m_iOwnerId = r->m_iOwnerId;
      box->SetJustification(kAnchored);
      // Hidden until PlaceOverOwners gives it a position later in the same update, so it does not
      // show at a wrong place.
      box->SetFlag(FRAME_HIDDEN, true);
      Unlink(&queue, r);
      FreeRequest(r);
    }
    r = next;
  }
}

// ---- Placing --------------------------------------------------------------------------------
// A projection that lands on the screen.
bool OnScreen(int32_t result, float x, float y) {
  return result == SCREEN_POS_ON && x >= 0.0f && x <= 1.0f && y >= 0.0f && y <= 1.0f;
}

// The position is set before the rectangle is read and even when the box ends up hidden. It shows
// only when its point is on the screen and its height fits between the letterbox bars.
void PlaceBox(FrameTextBox_c* box, bool onScreen, float x, float y) {
  float rect[4];
  box->SetPositionDirect(x, y);
  box->GetRect(rect);
  const bool shown = onScreen && FloatingTextFits(y, rect[3] - rect[1], LetterboxGetHeight());
  box->SetFlag(FRAME_HIDDEN, !shown);
}

// Places boxes over the characters they belong to and deletes those whose character is missing,
// out of the world or hidden.
void PlaceOverOwners(int32_t which) {
  Frame_c* frame = SetFrame(which);
  for (FrameObject_c* o = frame->GetFirstObject(); o;) {
    // Saved first because the current box may be deleted below.
    FrameObject_c* next = o->Next();
    FrameTextBox_c* box = BoxOf(o);
    // The box holds an id and not a pointer, so a character that no longer exists is found as null
    // here.
    NPC_c* owner = box ? static_cast<NPC_c*>(ObjectIdFind(OBJECT_IDS_CHARACTERS, static_cast<uint32_t>(box->m_iOwnerId)))
                       : nullptr;
    if (box && (!owner || !owner->IsInWorld() || (owner->m_uFlags & SCENE_OBJECT_HIDDEN))) {
      // The owner is gone: the text goes at once, without a fade.
      frame->DeleteObject(o);
    } else if (box) {
      float x = 0.0f, y = 0.0f;
      const int32_t result = CharacterScreenPos(box->m_iOwnerId, &x, &y);
      PlaceBox(box, OnScreen(result, x, y), x, y);
    }
    o = next;
  }
}

// These boxes have no owner to lose, so one off the screen is only hidden and may show again until
// its time ends.
void PlaceWorldPoints() {
  for (FrameObject_c* o = SetFrame(FRAME_POS)->GetFirstObject(); o; o = o->Next()) {
    FrameTextBox_c* box = BoxOf(o);
    if (!box) continue;
    float world[3], x = 0.0f, y = 0.0f;
    box->GetWorldPos(world);
    const int32_t result = ProjectToScreen(world, &x, &y);
    PlaceBox(box, OnScreen(result, x, y), x, y);
  }
}

void StepBoxes(double dt) {
  for (int32_t which = 0; which < FRAME_TEXT_COUNT; ++which) {
    Frame_c* frame = SetFrame(which);
    for (FrameObject_c* o = frame->GetFirstObject(); o;) {
      FrameObject_c* next = o->Next();
      // Step returning false means the box is finished; this is where boxes that ran out of time
      // leave their frame.
      if (FrameTextBox_c* box = BoxOf(o); box && !box->Step(dt)) frame->DeleteObject(o);
      o = next;
    }
  }
}
}  // namespace

void FloatingTextInit(FloatingTextRequest_t* request) {
  // Zeroing also leaves the font name empty, which makes SetUpBox choose the default font.
  std::memset(request, 0, sizeof(*request));
  request->m_iKind = FLOATING_REMARK_QUEUED;
  request->m_fFadeIn = 0.5f;
  request->m_fFadeOut = 0.5f;
  request->m_fDisplayTime = 3.0f;
  request->m_fSwayWavelength = 1.0f;
  request->m_uColour = 0xFFFFFFFFu;
  // Outside the range 0 to 2, so a message with this priority never cuts another short, and it
  // waits behind those of priority 0 and above.
  request->m_iPriority = -1;
}

void CopyFloatingTextFont(const char* font, FloatingTextRequest_t* request) {
  const UIFontRec_t* row = font ? UIFontTableFind(font) : nullptr;
  // An unknown or null font name leaves the request unchanged.
  if (!row) return;
  StringCopyCut(request->m_szFont, row->m_szName);
  request->m_fKerning = row->m_fKerning;
  request->m_fLineSpacing = row->m_fLinespacing;
}

// Returns the box when one is made at once. Null means that the request was queued or that nothing
// was shown, so callers cannot tell the two apart by the result.
FrameTextBox_c* ShowFloatingText(const FloatingTextRequest_t* source) {
  g_Last = *source;
  g_Last.m_szText[sizeof(g_Last.m_szText) - 1] = '\0';
  // Recorded and counted before the checks, so refused requests are included.
  ++g_iCount;
  if (!SetIntact() || source->m_iKind < 0 || source->m_iKind > FLOATING_PLAIN_MESSAGE) return nullptr;
  // A separate copy, since SetUpBox may change the line spacing and g_Last should stay as it was
  // asked.
  FloatingTextRequest_t request = g_Last;
  switch (request.m_iKind) {
    case FLOATING_CHAT: {
      Frame_c* frame = SetFrame(FRAME_CHAT);
      FrameTextBox_c* box = NewBox<FrameTextBox_c>(FRAME_CHAT);
      SetUpBox(box, &request);
      if (box->m_fW > kChatWidth) {
        // The height of 5.0 is only room for measuring the wrapped text; the measured height
        // replaces it below.
        box->SetSize(kChatWidth, 5.0f);
        box->SetJustification(JF_BOTTOM | JF_FONTBREAK);
        float width = kChatWidth, height = 5.0f;
        box->MeasureText(&width, &height, true);
        box->SetSize(kChatWidth, height);
      }
      // The newest line ends at the bottom edge: a height of 0.03 puts its top at 0.78.
      box->SetPositionDirect(kChatX, kChatBottom - box->m_fH);
      int32_t lines = 0;
      for (FrameObject_c* o = frame->GetFirstObject(); o; o = o->Next()) {
        ++lines;
        // Older lines rise by the new line's height, so with 0.03 a line at 0.78 moves to 0.75.
        if (o != box) o->SetPositionDirect(o->m_fX0, o->m_fY0 - box->m_fH);
      }
      // The count includes the new line, so the 34th removes the first and 33 remain.
      if (lines >= kChatLines) frame->DeleteObject(frame->GetFirstObject());
      return box;
    }
    case FLOATING_MESSAGE:
    case FLOATING_PLAIN_MESSAGE:
      QueueMessage(&request);
      return nullptr;
    case FLOATING_REMARK_QUEUED:
      // A copy is queued because the local request ends with this call.
      InsertBefore(&g_pSet->m_Remarks, nullptr, CopyRequest(&request));
      return nullptr;
    case FLOATING_WORLD_POINT: {
      auto* box = NewBox<FrameTextBoxPos_c>(FRAME_POS);
      box->SetPositionDirect(kChatX, kChatBottom);
      box->SetWorldPos(request.m_afWorldPos);
      // The position above is provisional; the box stays hidden until PlaceWorldPoints projects
      // its world point.
      box->SetFlag(FRAME_HIDDEN, true);
      box->SetJustification(kAnchored);
      box->m_fSpeed = request.m_fSpeed;
      SetUpBox(box, &request);
      return box;
    }
    case FLOATING_BUBBLE:
    case FLOATING_ANNOUNCE: {
      const int32_t which = request.m_iKind == FLOATING_BUBBLE ? FRAME_NPC_CHAT : FRAME_ANNOUNCE;
      // Only texts of the same owner are cut short. They are not deleted here, so old and new can
      // be in the frame together for a while.
      for (FrameObject_c* o = SetFrame(which)->GetFirstObject(); o; o = o->Next())
        if (FrameTextBox_c* old = BoxOf(o); old && old->m_iOwnerId == request.m_iOwnerId) old->CutShort();
      auto* box = NewBox<FrameTextBoxRect_c>(which);
      box->m_iOwnerId = request.m_iOwnerId;
      box->SetFlag(FRAME_HIDDEN, true);
      SetUpBox(box, &request);
      return box;
    }
    case FLOATING_REMARK: {
      // Done before the new box is added, so only the remarks already there are moved, or deleted
      // when their owner is gone.
      PlaceOverOwners(FRAME_REMARK);
      auto* box = NewBox<FrameTextBox_c>(FRAME_REMARK);
      box->m_fSpeed = request.m_fSpeed;
      // Sway is passed on only for this kind; queued remarks take over the speed alone.
      box->m_fSwayAmplitude = request.m_fSwayAmplitude;
      box->m_fSwayWavelength = request.m_fSwayWavelength;
      box->m_iOwnerId = request.m_iOwnerId;
      box->SetFlag(FRAME_HIDDEN, true);
      box->SetJustification(kAnchored);
      SetUpBox(box, &request);
      return box;
    }
    case FLOATING_SUBTITLE: {
      // Unlike bubbles, every subtitle on show is cut short, whoever it belongs to.
      for (FrameObject_c* o = SetFrame(FRAME_DIALOG)->GetFirstObject(); o; o = o->Next())
        if (FrameTextBox_c* old = BoxOf(o)) old->CutShort();
      auto* box = NewBox<FrameTextBox_c>(FRAME_DIALOG);
      box->SetJustification(JF_VCENTER);
      SetUpBox(box, &request);
      return box;
    }
    default:
      return nullptr;
  }
}

void FloatingTextsCreate() {
  // Makes a repeated call rebuild the set from nothing instead of leaking the old one.
  FloatingTextsDestroy();
  g_pBoxPool = new StaticMemoryPool_c("FloatingTextBoxes");
  // Plain and rectangle boxes share this group, so its items must hold the larger of the two.
  const int rectSize = static_cast<int>(sizeof(FrameTextBoxRect_c) > sizeof(FrameTextBox_c) ? sizeof(FrameTextBoxRect_c)
                                                                                              : sizeof(FrameTextBox_c));
  g_pBoxPool->AddGroup(rectSize, kPoolItems);
  g_pBoxPool->AddGroup(static_cast<int>(sizeof(FrameTextBoxPos_c)), kPoolItems);
  g_pRequestPool = new StaticMemoryPool_c("FloatingTextRequests");
  g_pRequestPool->AddGroup(static_cast<int>(sizeof(FloatingTextRequest_t)), kPoolItems);
  // Handed over before the set exists, so every box made later finds the pool in place.
  FloatingTextBoxesUsePool(g_pBoxPool);
  g_pSet = new FloatingTextSet_t;
  for (int32_t which = 0; which < FRAME_COUNT; ++which) {
    Frame_c* frame = which == FRAME_NPC_CHAT || which == FRAME_ANNOUNCE ? static_cast<Frame_c*>(new FrameNPCChat_c)
                                                                      : new SetFrame_c;
    frame->SetName(kFrameNames[which]);
    frame->SetPassUnhandledKeys(true);
    frame->Link();
    g_pSet->m_apFrames[which] = frame;
  }
  auto* background = new FrameFilledRect_c;
  background->SetPositionDirect(0.255f, 0.091f);
  // Only a starting height; ServeMessages sets it anew for each message of kind FLOATING_MESSAGE.
  background->SetSize(0.5f, 0.037f);
  background->SetColor(0xFF000000u);
  background->SetAlpha(50);
  g_pSet->m_apFrames[FRAME_BACKGROUND]->AddObject(background, true);
  g_pSet->m_pBackground = background;
}

void FloatingTextsDestroy() {
  if (g_pSet) {
    // Queued requests and boxes are given up first, while the pools they came from still exist.
    ReleaseFloatingTexts();
    FloatingTextSet_t* set = g_pSet;
    for (Frame_c*& frame : set->m_apFrames) {
      Frame_c* gone = frame;
      // Cleared before the delete, because a plain frame's destructor calls FloatingTextFrameGone,
      // which walks this same array.
      frame = nullptr;
      delete gone;
    }
    delete set;
    g_pSet = nullptr;
  }
  // The boxes must stop using the pool before it is deleted. From here on everything also runs
  // when no set existed.
  FloatingTextBoxesUsePool(nullptr);
  delete g_pBoxPool;
  g_pBoxPool = nullptr;
  delete g_pRequestPool;
  g_pRequestPool = nullptr;
}

bool FloatingTextsExist() { return SetIntact(); }

// Once an entry is cleared SetIntact is false, so no text is shown or updated until
// FloatingTextsCreate runs again.
void FloatingTextFrameGone(const Frame_c* frame) {
  if (!g_pSet) return;
  for (Frame_c*& slot : g_pSet->m_apFrames)
    if (slot == frame) slot = nullptr;
}

// Empties both queues and the seven text frames but keeps the frames themselves, so new texts can
// be shown straight away.
void ReleaseFloatingTexts() {
  if (!g_pSet) return;
  EmptyQueue(&g_pSet->m_Remarks);
  EmptyQueue(&g_pSet->m_Messages);
  for (int32_t which = 0; which < FRAME_TEXT_COUNT; ++which) DeleteBoxes(g_pSet->m_apFrames[which]);
}

void FloatingTextsShow(bool visible) {
  if (!SetIntact()) return;
  for (int32_t which = 0; which < FRAME_TEXT_COUNT; ++which) g_pSet->m_apFrames[which]->Show(visible, false);
  // Hiding takes the background away too, while showing does not bring it back here.
  if (visible) g_pSet->m_apFrames[FRAME_DIALOG]->BringToFront();
  else g_pSet->m_apFrames[FRAME_BACKGROUND]->Show(false, false);
}

void FloatingTextsUpdate(double dt) {
  if (!SetIntact()) return;
  // Ageing comes first, so a finished message makes room for the next in the same update. Placing
  // comes last, so remarks served just before it get their position at once.
  StepBoxes(dt);
  ServeRemarks();
  ServeMessages();
  PlaceOverOwners(FRAME_REMARK);
  PlaceOverOwners(FRAME_NPC_CHAT);
  PlaceOverOwners(FRAME_ANNOUNCE);
  PlaceWorldPoints();
}

bool FloatingNpcChatExists(int32_t ownerId) {
  if (!SetIntact()) return false;
  for (FrameObject_c* o = SetFrame(FRAME_NPC_CHAT)->GetFirstObject(); o; o = o->Next())
    if (FrameTextBox_c* box = BoxOf(o); box && box->m_iOwnerId == ownerId) return true;
  return false;
}

// Null also when the name is known but its frame has been deleted.
Frame_c* FloatingTextFrame(const char* name) {
  if (!g_pSet || !name) return nullptr;
  for (int32_t which = 0; which < FRAME_COUNT; ++which)
    if (std::strcmp(kFrameNames[which], name) == 0) return g_pSet->m_apFrames[which];
  return nullptr;
}

// Counts waiting messages only; the one on screen has already left the queue.
int32_t FloatingMessagesWaiting() { return g_pSet ? QueueLength(g_pSet->m_Messages) : 0; }
int32_t FloatingRemarksWaiting() { return g_pSet ? QueueLength(g_pSet->m_Remarks) : 0; }

bool FloatingTextFits(float y, float h, float bars) {
  // Written so that a bar height of zero, below zero or not a number imposes no limit.
  if (!(bars > 0.0f)) return true;
  // Here y is the lower edge of the text. With bars of 0.1 and a height of 0.05, y may run from
  // 0.15 to 0.9.
  return bars + std::fabs(h) <= y && y <= 1.0f - bars;
}

const FloatingTextRequest_t& LastFloatingText() { return g_Last; }
int32_t FloatingTextCount() { return g_iCount; }

// Clears only the record and the count; boxes on screen and waiting requests stay.
void FloatingTextReset() {
  std::memset(&g_Last, 0, sizeof(g_Last));
  g_iCount = 0;
}

void FloatingTextsSequenceBegin() { ++g_iSequenceDepth; }

// True only for the end that closes the outermost sequence: from depth 2 the first call gives
// false and the second true. An end without a beginning gives false and leaves the depth at 0.
bool FloatingTextsSequenceEnd() {
  if (g_iSequenceDepth <= 0) return false;
  return --g_iSequenceDepth == 0;
}

int32_t FloatingTextsSequenceDepth() { return g_iSequenceDepth; }
