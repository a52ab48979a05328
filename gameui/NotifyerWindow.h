// NotifyerWindow.h -- the screen's notes as a window ("mqnotify.ui", the tooltip's pieces): the
// play screen's notifier shows its first note in a tooltip box between 0.3 and 0.5 wide, centred
// across the screen at the height the layout gives it; the box hides with the last note. Keys go
// to the play screen first. Main thread only.
#pragma once
#include <cstdint>

#include "core/String.h"
#include "gameui/Tooltip.h"

class UINotifyerWindow_c : public UITooltip_c {
 public:
  explicit UINotifyerWindow_c(const char* layout);
  ~UINotifyerWindow_c() override;

  float GetMinWidth() const override { return 0.3f; }
  float GetMaxWidth() const override { return 0.5f; }
  // Centred across the screen at the home height.
  void PlaceAt(UITooltipPoint_t* point) override;
  // Notes show whatever the tooltip setting says.
  void OnShow() override;
  // The play screen's key operation first; a plain frame's after it.
  bool OnKey(uint8_t key, bool down, uint32_t modifiers) override;
  // Shows the text laid out at home and in front (laid out again only when it changed), or hides
  // the window for null.
  void Present(const char* text);

  UITooltipPoint_t m_Home;  // the box's top left as the layout places it
  String1024_c m_szShown;
};

// The window, made by the user-interface module (null before, on media without the layout and
// once the frames are gone).
UINotifyerWindow_c* GetNotifyerWindow();
void NotifyerWindowCreate();
// The notifier's first note into the window (null: none left); nothing without the window.
void NotifyerWindowPresent(const char* text);
