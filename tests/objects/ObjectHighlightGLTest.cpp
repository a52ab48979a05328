// ObjectHighlightGLTest.cpp -- the game's object classes in the main pass: each object queued with
// the highlight word of its class while the "highlight" key is held or the controls point at it
// (intact containers, movers with a click event, every lever and sign), plain otherwise, its
// highlight cleared for the next frame; items collected for their two passes, lit on the ground
// only; and a lit-up crate, lever, sign and items against small reference images.
#include "core/ModuleQrnConfig.h"
#include "objects/hxDirSign.h"
#include "objects/hxItem.h"
#include "objects/hxLever.h"
#include "objects/hxMover.h"
#include "tests/objects/ObjectGLFixture.h"

namespace {

using ObjectHighlightGL = test::objects::ObjectGLTest;
using test::objects::kMainPass;

// The draw word the opaque list holds for the one object the class queued; -1 for none.
int64_t QueuedWord(SceneObject_c* object, int pass) {
  // Begins and clears the queue around the one draw, so that the first item can only be this
  // object's.
  DrawQueueBegin(false);
  object->GetClass()->DrawArray(pass, nullptr, &object, 1);
  int count = 0;
  const DrawItem_t* items = DrawQueueGetItems(DRAWQUEUE_OPAQUE, &count);
  // Copied out before the queue is cleared, as the items belong to the queue. The wider signed
  // type keeps -1 apart from the 32-bit words it is compared with.
  const int64_t word = count > 0 ? static_cast<int64_t>(items[0].m_uMode) : -1;
  DrawQueueClear();
  return word;
}

// Draws each object alone in the main pass and then in pass 0, reading the queued word each time.
// The cases differ in the key, in the object's own flag as the controls would set it, and in the
// state or click event of the object.
TEST_F(ObjectHighlightGL, EachClassLightsUpWhatItShouldWhileTheKeyIsHeldOrTheControlsPointAtIt) {
  auto* crate = Place(new hxContainer_c(MeshInstanceCreate("barrel.msh", 0)), 8, 1, 8, 0);
  auto* broken = Place(new hxContainer_c(MeshInstanceCreate("barrel.msh", 0)), 9, 1, 8, 0);
  broken->m_iState = CONTAINER_DEBRIS;
  auto* door = Place(new hxMover_c(MeshInstanceCreate("barrel.msh", 0)), 8, 1, 9, 0);
  // The door and the gate share class and mesh; this event is the one difference the cases rely
  // on.
  door->m_szClickEvent = "door";
  auto* gate = Place(new hxMover_c(MeshInstanceCreate("barrel.msh", 0)), 9, 1, 9, 0);
  auto* lever = Place(new hxLever_c(MeshInstanceCreate("lever.msh", 0)), 8, 1, 7, 0);
  auto* sign = Place(new hxDirSign_c(MeshInstanceCreate("sign.msh", 0)), 9, 1, 7, 0);
  struct Case_t {
    const char* m_pszWhat;
    SceneObject_c* m_pObject;
    // Points at the flag in the object's own class, so that one loop can set and read it for
    // containers, movers, levers and signs alike.
    bool* m_pHighlight;
    bool m_bKey;
    bool m_bPointedAt;
    uint32_t m_uWord;  // 0: plain
  };
  // The two rows for the gate show an order: with the key held the missing event decides and the
  // flag does not help, without the key the flag alone lights it up. Debris stays plain either
  // way. A mover uses the container's word.
  const Case_t cases[] = {
      {"intact container, key", crate, &crate->m_bHighlight, true, false, kDrawHighlightContainer},
      {"intact container, pointed at", crate, &crate->m_bHighlight, false, true, kDrawHighlightContainer},
      {"intact container", crate, &crate->m_bHighlight, false, false, 0},
      {"debris, key", broken, &broken->m_bHighlight, true, false, 0},
      {"debris, key and pointed at", broken, &broken->m_bHighlight, true, true, 0},
      {"mover with an event, key", door, &door->m_bHighlight, true, false, kDrawHighlightContainer},
      {"mover without one, key", gate, &gate->m_bHighlight, true, true, 0},
      {"mover without one, pointed at", gate, &gate->m_bHighlight, false, true, kDrawHighlightContainer},
      {"lever, key", lever, &lever->m_bHighlight, true, false, kDrawHighlightLever},
      {"lever, pointed at", lever, &lever->m_bHighlight, false, true, kDrawHighlightLever},
      {"lever", lever, &lever->m_bHighlight, false, false, 0},
      {"sign, key", sign, &sign->m_bHighlight, true, false, kDrawHighlightSign},
      {"sign, pointed at", sign, &sign->m_bHighlight, false, true, kDrawHighlightSign},
  };
  // A plain item holds only its opacity's byte.
  constexpr uint32_t kPlain = 0xFF00u;
  for (const Case_t& c : cases) {
    SCOPED_TRACE(c.m_pszWhat);
    HoldHighlight(c.m_bKey);
    *c.m_pHighlight = c.m_bPointedAt;
    // The highlight word is expected by itself, not joined with the opacity byte of a plain item.
    EXPECT_EQ(QueuedWord(c.m_pObject, kMainPass), c.m_uWord ? c.m_uWord : kPlain);
    EXPECT_FALSE(*c.m_pHighlight) << "cleared for the next frame";
    // Other passes draw it plain and leave the highlight alone.
    *c.m_pHighlight = c.m_bPointedAt;
    // The key may still be held here, so this also shows that it counts for nothing in pass 0.
    EXPECT_EQ(QueuedWord(c.m_pObject, 0), kPlain);
    EXPECT_EQ(*c.m_pHighlight, c.m_bPointedAt);
    *c.m_pHighlight = false;
  }
  // With the key held a drawn lever would give its highlight word, so -1 can only come from an
  // empty queue.
  HoldHighlight(true);
  lever->m_uFlags |= SCENE_OBJECT_HIDDEN;
  EXPECT_EQ(QueuedWord(lever, kMainPass), -1) << "a hidden object is not drawn";
}

// All three stand at the point the fixture's camera looks at, so each is drawn alone.
TEST_F(ObjectHighlightGL, ALitUpCrateLeverAndSign) {
  auto* crate = Place(new hxContainer_c(MeshInstanceCreate("barrel.msh", 0)), 8, 1, 8, 0.6f);
  auto* lever = Place(new hxLever_c(MeshInstanceCreate("lever.msh", 0)), 8, 1, 8, 0.4f);
  auto* sign = Place(new hxDirSign_c(MeshInstanceCreate("sign.msh", 0)), 8, 1, 8, 0.3f);
  HoldHighlight(true);
  Draw({crate}, true);
  ExpectReference("container_highlighted.ppm");
  Draw({lever}, true);
  ExpectReference("lever_highlighted.ppm");
  Draw({sign}, true);
  ExpectReference("sign_highlighted.ppm");
  HoldHighlight(false);
  // The glow list is still drawn, but without the key the lever puts nothing in it and the plain
  // picture is expected.
  Draw({lever}, true);
  ExpectReference("lever.ppm");
}

TEST_F(ObjectHighlightGL, ItemsAreCollectedForTheirPassesAndLitOnTheGroundOnly) {
  auto* ground = Place(new hxItem_c(MeshInstanceCreate("purse.msh", 0)), 7.6f, 1, 8, 0.3f);
  auto* owned = Place(new hxItem_c(MeshInstanceCreate("purse.msh", 0)), 8.4f, 1, 8, 0.3f);
  // Takes the item off the ground, which is why neither the key nor the option lights it up below.
  owned->PutIntoInventory(nullptr);
  owned->m_iOwnerId = 12;
  auto* faded = Place(new hxItem_c(MeshInstanceCreate("purse.msh", 0)), 8, 1, 8.5f, 0.3f);
  // Both ends of the fade are 0.5, so the item is translucent at once, without any time passing.
  faded->FadeBetween(0.5f, 0.5f, 0.0f);
  auto* hidden = Place(new hxItem_c(MeshInstanceCreate("purse.msh", 0)), 8, 1, 7.5f, 0);
  hidden->SetHiddenInContainer(true);
  SceneObject_c* all[] = {ground, owned, faded, hidden};
  SceneObjectClass_c* items = ground->GetClass();
  struct Case_t {
    const char* m_pszWhat;
    bool m_bKey;
    bool m_bOption;
    bool m_bPointedAt;  // the ground item, by the controls
    bool m_bGroundLit, m_bOwnedLit;
  };
  // Each of the three causes is enough by itself to light the ground item; the last row has none
  // of them.
  const Case_t cases[] = {
      {"key", true, false, false, true, false},
      {"option", false, true, false, true, false},
      {"pointed at", false, false, true, true, false},
      {"none", false, false, false, false, false},
  };
  for (const Case_t& c : cases) {
    SCOPED_TRACE(c.m_pszWhat);
    HoldHighlight(c.m_bKey);
    g_EngineSettings.m_bClAlwaysSeeItems = c.m_bOption ? 1 : 0;
    // The flag is input and result in one: it goes in as the controls would leave it, and after
    // collecting it says whether the item is lit. It is therefore set again for every case.
    ground->m_bItemHighlight = c.m_bPointedAt;
    owned->m_bItemHighlight = false;
    DrawQueueBegin(false);
    items->DrawArray(kMainPass, nullptr, all, 4);
    int queued = 0;
    DrawQueueGetItems(DRAWQUEUE_OPAQUE, &queued);
    EXPECT_EQ(queued, 0) << "the main pass only collects";
    EXPECT_EQ(ItemPassCount(), 3) << "the hidden one is left out";
    EXPECT_EQ(ground->m_bItemHighlight, c.m_bGroundLit);
    EXPECT_EQ(owned->m_bItemHighlight, c.m_bOwnedLit);
    // The pass holds a reference from collecting until the translucent pass is done, so both
    // passes have to run before the count is back at 1.
    EXPECT_EQ(ground->GetRefCount(), 2) << "the world's and the pass's";
    ItemPassDrawOpaque();
    ItemPassDrawTranslucent();
    DrawQueueClear();
    EXPECT_EQ(ItemPassCount(), 0);
    EXPECT_FALSE(ground->m_bItemHighlight) << "cleared after the translucent pass";
    EXPECT_EQ(ground->GetRefCount(), 1);
  }
  // The settings are global, so the option is put back for the tests that follow.
  g_EngineSettings.m_bClAlwaysSeeItems = 0;

  // Past 256 items in view the others are left out of the frame's passes.
  std::vector<SceneObject_c*> many(257, ground);
  items->DrawArray(kMainPass, nullptr, many.data(), static_cast<int>(many.size()));
  EXPECT_EQ(ItemPassCount(), kItemPassMax);
  ItemPassDrawOpaque();
  ItemPassDrawTranslucent();
  EXPECT_EQ(ground->GetRefCount(), 1);
}

// The same two items are drawn twice with the key held, the second time with the one on the left
// or right faded to half, so that a lit item is seen in both the opaque and the translucent pass.
TEST_F(ObjectHighlightGL, LitUpItemsOpaqueAndTranslucent) {
  auto* ground = Place(new hxItem_c(MeshInstanceCreate("purse.msh", 0)), 7.5f, 1, 8, 0.3f);
  auto* owned = Place(new hxItem_c(MeshInstanceCreate("purse.msh", 0)), 8.5f, 1, 8, 0.3f);
  owned->m_iOwnerId = 12;
  HoldHighlight(true);
  Draw({ground, owned}, true);
  ExpectReference("items_highlighted.ppm");
  ground->FadeBetween(0.5f, 0.5f, 0.0f);
  Draw({ground, owned}, true);
  ExpectReference("items_translucent_highlighted.ppm");
}

}  // namespace
