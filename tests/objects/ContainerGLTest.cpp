// ContainerGLTest.cpp -- a container on the OpenGL device (Mesa, off-screen) against small
// reference images, drawn by the game's classes: whole with a purse hidden inside, then after
// NET_MSG_CONTAINER_DESTROYED its broken mesh where it stood and the purse shown.
#include "tests/objects/ObjectGLFixture.h"

namespace {

using ContainerGL = test::objects::ObjectGLTest;

TEST_F(ContainerGL, AContainerBeforeAndAfterItIsDestroyed) {
  auto* barrel = new hxContainer_c(MeshInstanceCreate("barrel.msh", 0));
  ASSERT_NE(barrel->GetInstance(), nullptr);
  barrel->SetBroken(MeshInstanceCreate("barrel_broken.msh", 0), nullptr);
  D3DXMATRIX place;
  D3DXMatrixRotationY(&place, 0.6f);
  place._41 = 8.0f;
  place._42 = 1.0f;
  place._43 = 8.0f;
  barrel->SetTransform(place);
  m_pWorld->AddObject(barrel);
  ASSERT_TRUE(ObjectIdRegister(OBJECT_IDS_CONTAINERS, 5, barrel));
  auto* purse = new hxItem_c(MeshInstanceCreate("purse.msh", 0));
  D3DXMATRIX inside;
  D3DXMatrixTranslation(&inside, 8.2f, 1.0f, 7.9f);
  purse->SetTransform(inside);
  purse->SetHiddenInContainer(true);
  m_pWorld->AddObject(purse);

  Draw({barrel, purse});
  ExpectReference("container_whole.ppm");
  const NetMsgContainerDestroyed_t destroyed = {NET_MSG_CONTAINER_DESTROYED, 5, -1};
  ASSERT_TRUE(test::DispatchToClient(&destroyed));
  ASSERT_FALSE(purse->IsHiddenInContainer());
  Draw({barrel, purse});
  ExpectReference("container_broken.ppm");
}
}  // namespace
