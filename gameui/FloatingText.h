// FloatingText.h -- every short-lived text of the game screen: chat lines at the lower left,
// remarks over a character, speech and announcement bubbles, texts at a world point, centred
// messages at the top and the dialogue's subtitle band.
//
// A caller fills a request on its stack and hands it to ShowFloatingText; the set picks the text
// box and the frame of the kind, queues the kinds that wait their turn (copied into pooled
// records), and from then on moves, fades, anchors and destroys the boxes itself. The set also
// counts the camera sequences that hold the play screen hidden. One set for the client, made by
// the interface module's start. Main thread only.
#pragma once
#include <cstdint>

class Frame_c;
class FrameTextBox_c;

struct FloatingTextRequest_t {
  FloatingTextRequest_t* m_pNext;  // the queue's links while the record waits
  FloatingTextRequest_t* m_pPrev;
  int32_t m_iKind;
  char m_szText[1024];
  float m_fFadeIn, m_fFadeOut;  // seconds
  float m_fDisplayTime;         // seconds on screen with the fades; 0: until cut short
  int32_t m_iOwnerId;           // the network id of the character it belongs to
  float m_fSpeed;               // screen fractions a second; below 0 rises
  float m_fSwayAmplitude, m_fSwayWavelength;
  uint32_t m_uColour;  // ARGB; the fade replaces its alpha
  char m_szFont[32];   // empty: the "default" row of "fonts.csv"
  float m_fKerning, m_fLineSpacing;
  int32_t m_iPriority;  // the message queue's order
  float m_afWorldPos[3];
};

enum FloatingTextKind_t : int32_t {
  FLOATING_CHAT = 0,
  FLOATING_MESSAGE = 1,
  FLOATING_REMARK_QUEUED = 2,
  FLOATING_WORLD_POINT = 3,
  FLOATING_BUBBLE = 4,
  FLOATING_ANNOUNCE = 5,
  FLOATING_REMARK = 6,
  FLOATING_SUBTITLE = 7,
  FLOATING_NONE = 8,
  FLOATING_PLAIN_MESSAGE = 9,
};

// The defaults: kind 2, no text, fades of 0.5 s, 3 s on screen, owner 0, no drift or sway (a
// wavelength of 1), white, the default font, priority -1.
void FloatingTextInit(FloatingTextRequest_t* request);
// The "fonts.csv" row's font, kerning and line spacing into the request; no row leaves it.
void CopyFloatingTextFont(const char* font, FloatingTextRequest_t* request);
// The box made for kinds 0 and 3 to 7; null for the queued kinds 1, 2 and 9, kind 8, a kind
// outside 0..9 and while no set exists. The caller's record is not kept.
FrameTextBox_c* ShowFloatingText(const FloatingTextRequest_t* request);

// Makes the pools and the set (a set that exists is destroyed first); or releases every text and
// destroys the set and its pools.
void FloatingTextsCreate();
void FloatingTextsDestroy();
bool FloatingTextsExist();
// A frame of the set is being deleted (by the set or by the frame list's end).
void FloatingTextFrameGone(const Frame_c* frame);
// Every queued request back to its pool and every text box of the seven text frames destroyed:
// the game leaves play or unloads its map.
void ReleaseFloatingTexts();
// The seven text frames shown (the subtitle band in front) or hidden.
void FloatingTextsShow(bool visible);
// One frame (dt at most 0.033 s): the boxes age and go, the queues are served, the boxes over
// characters and world points are placed.
void FloatingTextsUpdate(double dt);
// Whether the bubble frame holds a bubble of the character.
bool FloatingNpcChatExists(int32_t ownerId);
// A frame of the set by name ("chat_frame" ...), or null.
Frame_c* FloatingTextFrame(const char* name);
// The requests waiting in the message and the remark queue.
int32_t FloatingMessagesWaiting();
int32_t FloatingRemarksWaiting();

// Whether a box anchored at y with a rectangle of height h clears the cinema bars of height b:
// b + |h| <= y <= 1 - b; with no bars everything fits.
bool FloatingTextFits(float y, float h, float bars);

// The last request shown and how many were (the handlers' tests read them).
const FloatingTextRequest_t& LastFloatingText();
int32_t FloatingTextCount();
void FloatingTextReset();

// The camera sequences that hold the play screen hidden: one more, one less (never below 0).
void FloatingTextsSequenceBegin();
bool FloatingTextsSequenceEnd();
int32_t FloatingTextsSequenceDepth();
