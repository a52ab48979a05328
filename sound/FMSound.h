// FMSound.h -- the base class of playing sounds and the two release marks the mixer reads.
//
// The mixer's per-frame sweep deletes a sound that has stopped and carries the auto-release
// mark, and one whose fade volume has fallen below 0.001 and carries the release-after-fade-out
// mark. Derived classes release their own resources in their destructors; the base has none.
#pragma once

class FMSound_c {
 public:
  FMSound_c() = default;
  FMSound_c(const FMSound_c&) = delete;
  FMSound_c& operator=(const FMSound_c&) = delete;
  virtual ~FMSound_c();

  void SetAutoRelease() { m_bAutoRelease = true; }
  void SetReleaseAfterFadeOut() { m_bReleaseAfterFadeOut = true; }
  bool IsAutoRelease() const { return m_bAutoRelease; }
  bool IsReleaseAfterFadeOut() const { return m_bReleaseAfterFadeOut; }

 private:
  bool m_bAutoRelease = false;
  bool m_bReleaseAfterFadeOut = false;
};
