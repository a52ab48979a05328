// GameKey.h -- one binding of a game action: a mouse button or a keyboard key, tested held, pressed
// or released in this frame, and named for the player and for the bindings file.
//
// A test through input asks the current user-input object, which answers nothing while input is
// blocked; a raw test reads the device itself. Main thread only.
#pragma once
#include <cstddef>
#include <cstdint>

class GameKey_c {
 public:
  enum Kind_e { KIND_MOUSE, KIND_KEYBOARD };
  // The file's two strings are each at most this many bytes with their terminator.
  static constexpr size_t kFileNameSize = 256;

  explicit GameKey_c(uint32_t code) : m_uCode(code) {}
  virtual ~GameKey_c() = default;
  GameKey_c(const GameKey_c&) = delete;
  GameKey_c& operator=(const GameKey_c&) = delete;

  virtual bool IsDown(bool throughInput) const = 0;
  virtual bool WasPressed(bool throughInput) const = 0;
  virtual bool WasReleased(bool throughInput) const = 0;
  // The name shown to the player, always terminated.
  virtual void GetDisplayName(char* buffer, size_t size) const = 0;
  // The device and button strings of the bindings file, kFileNameSize bytes each.
  virtual void GetFileNames(char* device, char* button) const = 0;
  virtual Kind_e GetKind() const = 0;
  uint32_t GetCode() const { return m_uCode; }

 protected:
  uint32_t m_uCode;
};

// A mouse button 0..7 (0 left, 1 right, 2 middle).
class GameKeyMouse_c : public GameKey_c {
 public:
  using GameKey_c::GameKey_c;
  bool IsDown(bool throughInput) const override;
  bool WasPressed(bool throughInput) const override;
  bool WasReleased(bool throughInput) const override;
  void GetDisplayName(char* buffer, size_t size) const override;
  void GetFileNames(char* device, char* button) const override;
  Kind_e GetKind() const override { return KIND_MOUSE; }
};

// A keyboard key by its DirectInput code.
class GameKeyKeyboard_c : public GameKey_c {
 public:
  using GameKey_c::GameKey_c;
  bool IsDown(bool throughInput) const override;
  bool WasPressed(bool throughInput) const override;
  bool WasReleased(bool throughInput) const override;
  void GetDisplayName(char* buffer, size_t size) const override;
  void GetFileNames(char* device, char* button) const override;
  Kind_e GetKind() const override { return KIND_KEYBOARD; }
};
