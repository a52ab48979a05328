// FrameMesh.cpp -- the mesh widget: its instance and animation, the fitted orthographic and the
// perspective layouts, and drawing through the draw queue.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "HXRender/FXGlobals.h"
#include "HXRender/FXMaterial.h"
#include "HXRender/rdrawqueue.h"
#include "HXRender/rmeshdraw.h"
#include "core/Report.h"
#include "core/ModuleQrnConfig.h"
#include "input/ScreenPick.h"
#include "scene/Animation.h"
#include "scene/Mesh.h"
#include "scene/MeshInstance.h"
#include "scene/Skeleton.h"
#include "ui/Frame.h"
#include "ui/FrameDescription.h"
#include "ui/FrameEngine.h"
#include "ui/FrameWidgets.h"

namespace {
// Width to height of the 4:3 screen, used to compare horizontal with vertical screen fractions.
constexpr float kUniformAspect = 1.33333f;

// a / b, or a alone when b is 0: a zero extent or w leaves its factor out of the layout.
float DivideOrKeep(float a, float b) { return b != 0.0f ? a / b : a; }

D3DXVECTOR4 BoxCentre(const BoundingBox_t& box) {
  return D3DXVECTOR4((box.min.x + box.max.x) * 0.5f, (box.min.y + box.max.y) * 0.5f,
                     (box.min.z + box.max.z) * 0.5f, 1.0f);
}

// Vectors are rows in D3DX, so a factor multiplied on the right acts after those already in the
// matrix.
void Append(D3DXMATRIX& m, const D3DXMATRIX& factor) { m = m * factor; }

void AppendTranslation(D3DXMATRIX& m, float x, float y, float z) {
  D3DXMATRIX t;
  Append(m, *D3DXMatrixTranslation(&t, x, y, z));
}

// Turns about X, then Y, then Z, in radians; another order gives another pose.
void AppendRotations(D3DXMATRIX& m, const D3DXVECTOR4& rotation) {
  D3DXMATRIX r;
  Append(m, *D3DXMatrixRotationX(&r, rotation.x));
  Append(m, *D3DXMatrixRotationY(&r, rotation.y));
  Append(m, *D3DXMatrixRotationZ(&r, rotation.z));
}

// The point under the matrix, divided by its w unless that is 0.
D3DXVECTOR4 TransformDivided(const D3DXVECTOR4& point, const D3DXMATRIX& m) {
  D3DXVECTOR4 out;
  D3DXVec4Transform(&out, &point, &m);
  if (out.w != 0.0f) out = out * (1.0f / out.w);
  return out;
}

// Takes one byte of a packed colour to 0..1: 0x80 becomes 128 / 255, about 0.502.
float ChannelOf(uint32_t colour, int shift) { return static_cast<float>((colour >> shift) & 0xFF) / 255.0f; }
}  // namespace

// The animation goes first because DeleteAnimation still needs the instance to reset its pose.
FrameMesh_c::~FrameMesh_c() {
  DeleteAnimation();
  if (m_pInstance) m_pInstance->Release();
}

void FrameMesh_c::DeleteAnimation() {
  // The instance keeps the box of the animation that posed it: back to the bind pose first.
  if (m_pAnimation && m_pInstance) m_pInstance->UpdatePalette(nullptr);
  if (m_pAnimation) m_pAnimation->Destroy();
  m_pAnimation = nullptr;
}

// Changes the mesh and drops the animation made for the old one. While loading is disabled only
// the name is stored and the result is false; LoadResources creates the instance later.
bool FrameMesh_c::SetMesh(const char* name) {
  if (!name) name = "";
  // The same name is skipped only while an instance exists, so a failed or deferred load can be
  // tried again.
  if (m_pInstance && std::strcmp(name, m_szMesh) == 0) return true;
  std::snprintf(m_szMesh, sizeof(m_szMesh), "%s", name);
  DeleteAnimation();
  // Without this, SetAnimation with the old name would see no change and load nothing for the new
  // mesh.
  m_szAnimation[0] = '\0';
  if (m_pInstance) m_pInstance->Release();
  m_pInstance = nullptr;
  if (FramesLoadingEnabled()) m_pInstance = MeshInstanceCreate(m_szMesh, 0);
  return m_pInstance != nullptr;
}

// Loads only when the name changes, and loop counts only for that load. An empty name removes the
// animation and returns false. The name stays stored after a failed load or a rejected skeleton,
// so repeating it neither loads nor warns again until SetMesh clears it.
bool FrameMesh_c::SetAnimation(const char* name, bool loop) {
  if (!name) name = "";
  if (std::strcmp(name, m_szAnimation) != 0) {
    std::snprintf(m_szAnimation, sizeof(m_szAnimation), "%s", name);
    DeleteAnimation();
    if (m_szAnimation[0]) {
      m_pAnimation = AnimationCreate(m_szAnimation);
      if (!m_pAnimation) {
        Frame_c* frame = FrameDescriptionGetFrame();
        Warning("Frame warning: no animation '%s'!\nFrame       = '%s'\nMesh Object = '%s'\n", m_szAnimation,
                frame ? frame->GetName() : "[unknown]", GetName());
      } else {
        m_pAnimation->SetPlaybackMode(loop ? ANIM_PLAY_LOOP : ANIM_PLAY_ONCE);
      }
    }
  }
  if (m_pInstance && m_pAnimation) {
    // An animation of another skeleton would pose bones the mesh does not have.
    const Skeleton_c* skeleton = m_pInstance->GetMesh() ? m_pInstance->GetMesh()->GetSkeleton() : nullptr;
    if (!skeleton || skeleton->GetBoneCount() != m_pAnimation->GetBoneCount()) {
      DeleteAnimation();
    } else {
      // Poses the instance at once instead of waiting for the first Update.
      m_pAnimation->Advance(0.001);
      m_pInstance->UpdatePalette(m_pAnimation);
    }
  }
  return m_pAnimation != nullptr;
}

// Creates the instance that a deferred SetMesh or ReleaseResources left out, then lays it out,
// since a new instance has not received this widget's transform.
void FrameMesh_c::LoadResources() {
  if (!m_pInstance) m_pInstance = MeshInstanceCreate(m_szMesh, 0);
  ApplyProperties();
}

// The mesh name and the animation are kept, so LoadResources can bring the widget back; until then
// Update and ApplyProperties return early.
void FrameMesh_c::ReleaseResources() {
  if (m_pInstance) m_pInstance->Release();
  m_pInstance = nullptr;
}

// The box around the eight corners of the mesh bounds after bone 0's matrix, or after identity
// when there is none. Without an instance it returns a default box.
BoundingBox_t FrameMesh_c::ProjectBox() const {
  BoundingBox_t out;
  if (!m_pInstance) return out;
  const BoundingBox_t& local = m_pInstance->GetMeshBounds();
  const D3DXMATRIX* matrix = const_cast<MeshInstance_c*>(m_pInstance)->GetBoneMatrix(0);
  D3DXMATRIX identity;
  if (!matrix) matrix = D3DXMatrixIdentity(&identity);
  // Each bit of the corner number picks max or min on one axis: corner 5, binary 101, is max x,
  // min y, max z.
  for (int corner = 0; corner < 8; ++corner) {
    D3DXVECTOR4 p((corner & 1) ? local.max.x : local.min.x, (corner & 2) ? local.max.y : local.min.y,
                  (corner & 4) ? local.max.z : local.min.z, 1.0f);
    D3DXVECTOR4 q = TransformDivided(p, *matrix);
    out.min.x = std::min(out.min.x, q.x);
    out.min.y = std::min(out.min.y, q.y);
    out.min.z = std::min(out.min.z, q.z);
    out.max.x = std::max(out.max.x, q.x);
    out.max.y = std::max(out.max.y, q.y);
    out.max.z = std::max(out.max.z, q.z);
  }
  out.min.w = out.max.w = 1.0f;
  return out;
}

// Fits the mesh into the rectangle in four steps: rotate, centre on the origin, scale, move to the
// rectangle's centre. Each step is measured on the box the previous one left, so SetTransform must
// come before every call of box(). The last translation is not set here; ApplyProperties hands
// over the finished matrix.
void FrameMesh_c::LayoutOrthographic(D3DXMATRIX& m) {
  const float cx = m_fX0 + m_fW * 0.5f, cy = m_fY0 + m_fH * 0.5f;
  auto box = [&] { return m_bUseInstanceBox ? m_pInstance->GetBounds() : ProjectBox(); };
  AppendRotations(m, m_Rotation);
  m_pInstance->SetTransform(&m);

  D3DXVECTOR4 c = BoxCentre(box());
  AppendTranslation(m, -c.x, -c.y, -c.z);
  m_pInstance->SetTransform(&m);

  BoundingBox_t b = box();
  FrameRect_t r = FramesProjectBox(b.min, b.max);
  // A rectangle 0.5 wide over a projected box 0.25 wide gives a scale of 2.
  float sx = std::fabs(DivideOrKeep(m_fW, std::fabs(r.x1 - r.x0)));
  float sy = std::fabs(DivideOrKeep(m_fH, std::fabs(r.y1 - r.y0)));
  if (m_bUniform) {
    // Both scales are tied to the tighter side and neither exceeds its fitted value: sx 4 and sy 2
    // give sy = min(3, 2) = 2 and sx = 1.5.
    sy = std::min(sx / kUniformAspect, sy);
    sx = sy / kUniformAspect;
  }
  D3DXMATRIX s;
  Append(m, *D3DXMatrixScaling(&s, sx, sy, 1.0f));
  m_pInstance->SetTransform(&m);

  // Measured again because scaling changes where the projected box lies.
  b = box();
  r = FramesProjectBox(b.min, b.max);
  const float bx = r.x0 + std::fabs(r.x1 - r.x0) * 0.5f, by = r.y0 + std::fabs(r.y1 - r.y0) * 0.5f;
  D3DXVECTOR4 u = FramesUnprojectPoint(D3DXVECTOR4(cx - bx - 1.0f, by - cy + 1.0f, 0.0f, 1.0f));
  // Depth enters only here, after the fit, so it has no part in the measured sizes.
  AppendTranslation(m, u.x, -u.y, m_fDepth);
}

// Fills m_Projection and m_View, which Update uses, besides the mesh matrix m. Kind 2 also turns
// about the box centre and is scaled to the rectangle; other kinds keep the mesh's own size and
// turn about its origin.
void FrameMesh_c::LayoutPerspective(D3DXMATRIX& m) {
  const float cx = m_fX0 + m_fW * 0.5f, cy = m_fY0 + m_fH * 0.5f, d = m_fDepth;
  float aspect = g_EngineSettings.m_bRFullscreen ? g_EngineSettings.m_fRAspect : 4.0f / 3.0f;
  // An unset or broken "r_aspect" would divide the projection by zero.
  if (!(aspect > 0.0f) || !std::isfinite(aspect)) aspect = 4.0f / 3.0f;
  D3DXMatrixPerspectiveFovLH(&m_Projection, m_fFov * D3DX_PI / 180.0f, aspect, m_fNear, m_fFar);
  if (m_bCenterProjection) {
    D3DXMATRIX t;
    // A translation after the projection is multiplied by w and so survives the divide as a plain
    // screen shift: a centre at (0.75, 0.25) moves the picture by (0.5, 0.5), right and up.
    m_Projection = m_Projection * *D3DXMatrixTranslation(&t, cx * 2.0f - 1.0f, 1.0f - cy * 2.0f, 0.0f);
  }
  D3DXMatrixIdentity(&m_View);
  m_pInstance->SetTransform(nullptr);
  const D3DXVECTOR4 cb = BoxCentre(m_pInstance->GetMeshBounds());
  if (m_iProjectionKind == 2) AppendTranslation(m, -cb.x, -cb.y, -cb.z);
  AppendRotations(m, m_Rotation);
  // Cancels the cb.x and cb.y that m receives below, so the camera faces the box centre.
  AppendTranslation(m_View, -cb.x, -cb.y, 0.0f);

  // Shows how far one unit reaches on screen at depth d; dividing a screen offset by it gives
  // world units.
  const D3DXVECTOR4 q = TransformDivided(D3DXVECTOR4(1.0f, 1.0f, d, 1.0f), m_Projection);
  float tx, ty;
  if (m_bCenterProjection) {
    tx = DivideOrKeep(m_fCenterOffsetX, q.x);
    ty = DivideOrKeep(m_fCenterOffsetY, q.y);
  } else {
    // A centre of 0.75 lies 0.5 right of the middle in the -1..1 range; with q.x at 0.25 the view
    // moves by 2 units.
    tx = DivideOrKeep(2.0f * (cx - 0.5f), q.x);
    ty = DivideOrKeep(2.0f * (cy - 0.5f), q.y);
  }
  AppendTranslation(m, cb.x, cb.y, cb.z + d);
  AppendTranslation(m_View, tx, -ty, 0.0f);

  if (m_iProjectionKind != 2) return;
  // Scaled so that the world box's diagonal spans the rectangle's smaller side.
  m_pInstance->SetTransform(nullptr);
  // The extents are read before the next SetTransform, which can change the box behind this
  // reference.
  const BoundingBox_t& rest = m_pInstance->GetBounds();
  const float dx = rest.max.x - rest.min.x, dy = rest.max.y - rest.min.y, dz = rest.max.z - rest.min.z;
  const float k = std::sqrt(dx * dx + dy * dy + dz * dz) * 0.5f;
  m_pInstance->SetTransform(&m);
  const D3DXVECTOR4 wc = BoxCentre(m_pInstance->GetBounds());
  // Projects the ends of an upright line as long as the diagonal, placed at the box centre. m_View
  // is left out because it only shifts x and y, which cancels in the difference.
  const float y1 = TransformDivided(D3DXVECTOR4(wc.x, wc.y + k, wc.z, 1.0f), m_Projection).y;
  const float y2 = TransformDivided(D3DXVECTOR4(wc.x, wc.y - k, wc.z, 1.0f), m_Projection).y;
  // Takes the placement off so that scaling works about the box centre; the last line puts it
  // back, even when no scale is applied.
  AppendTranslation(m, -cb.x, -cb.y, -(cb.z + d));
  const float extent = std::fabs(y1 - y2);
  if (extent != 0.0f && std::isfinite(extent)) {
    const float s = 2.0f * std::min(m_fW * kUniformAspect, m_fH) / extent;
    D3DXMATRIX scale;
    Append(m, *D3DXMatrixScaling(&scale, s, s, s));
  }
  AppendTranslation(m, cb.x, cb.y, cb.z + d);
}

// Shifts the diffuse texture generators for one draw, or writes the saved values back. The
// materials belong to the mesh, not to this instance, so a shift left in place would outlast the
// draw. The restoring call needs the array filled by the first call, with mesh and offsets
// unchanged in between.
int32_t FrameMesh_c::ApplyDiffuseOffset(float (*saved)[2], int32_t capacity, bool restore) {
  if (m_fDiffuseOffsetU == 0.0f && m_fDiffuseOffsetV == 0.0f) return 0;
  Mesh_c* mesh = m_pInstance->GetMesh();
  if (!mesh || !mesh->m_ppMaterials) return 0;
  // The first materials only: a mesh of more keeps the rest unmoved.
  const int32_t count = std::min(mesh->m_iMaterialCount, capacity);
  for (int32_t i = 0; i < count; ++i) {
    FXMaterial_c* material = mesh->m_ppMaterials[i];
    FXTexGen_t* texgen = material ? material->GetParamTexGen(material->FindParam("tgDiffuse")) : nullptr;
    if (!texgen) continue;
    if (restore) {
      texgen->m_vRowU[2] = saved[i][0];
      texgen->m_vRowU[3] = saved[i][1];
    } else {
      saved[i][0] = texgen->m_vRowU[2];
      saved[i][1] = texgen->m_vRowU[3];
      texgen->m_vRowU[2] += m_fDiffuseOffsetU;
      texgen->m_vRowU[3] += m_fDiffuseOffsetV;
    }
  }
  return count;
}

// Starts from identity, so repeated calls do not pile up layouts. Needed after a change to the
// rectangle, rotation or depth, because Update draws with the transform set here.
void FrameMesh_c::ApplyProperties() {
  if (!m_pInstance) return;
  FrameObject_c::ApplyProperties();
  D3DXMATRIX m;
  D3DXMatrixIdentity(&m);
  if (m_iProjectionKind == 0)
    LayoutOrthographic(m);
  else
    LayoutPerspective(m);
  m_pInstance->SetTransform(&m);
}

// Runs once for a run of meshes of one draw kind, so each Update must leave this projection in
// place.
void FrameMesh_c::BeginDraw() {
  FXSetProjectionMatrix(g_FrameMeshProjection);
  FXSetFog(nullptr);
  MeshDrawBegin();
}

void FrameMesh_c::EndDraw() { MeshDrawEnd(); }

void FrameMesh_c::Update(double dt) {
  if (!m_pInstance) return;
  FrameObject_c::Update(dt);
  m_pInstance->SetAlpha(ChannelOf(m_uColor, 24));
  if (m_pAnimation) {
    // A false result from Advance is taken as the end of the animation.
    m_bAnimationFinished = !m_pAnimation->Advance(dt);
    m_pInstance->UpdatePalette(m_pAnimation);
  }
  D3DXMATRIX saved;
  if (m_iProjectionKind == 0) {
    D3DXMATRIX identity;
    FXSetViewMatrix(*D3DXMatrixIdentity(&identity));
  } else {
    // Saved because the next mesh of the run may skip BeginDraw and rely on the shared projection.
    saved = FXGetProjectionMatrix();
    FXSetProjectionMatrix(m_Projection);
    FXSetViewMatrix(m_View);
  }
  if (!m_bLightGiven) {
    const float zero[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    FXSetLight(zero, zero, zero, 1.0f);
  } else {
    // Red, green, blue, alpha from a colour with alpha in the top byte: 0xFF804020 gives about
    // (0.50, 0.25, 0.13, 1).
    const float colour[4] = {ChannelOf(m_uColor, 16), ChannelOf(m_uColor, 8), ChannelOf(m_uColor, 0),
                             ChannelOf(m_uColor, 24)};
    const float ambient[4] = {ChannelOf(m_uAmbient, 16), ChannelOf(m_uAmbient, 8), ChannelOf(m_uAmbient, 0),
                              0.0f};
    FXSetLight(&m_LightDirection.x, colour, ambient, 1.0f);
  }
  constexpr int32_t kOffsetMaterials = 16;
  float generators[kOffsetMaterials][2];
  ApplyDiffuseOffset(generators, kOffsetMaterials, false);
  // The queue is filled, flushed and cleared within this call, which keeps the mesh in the frame's
  // drawing order and draws it before the generators are restored.
  DrawQueueBegin(false);
  DrawQueueAddMeshInstance(m_pInstance, 0, 0);
  DrawQueueFlushFirstList();
  DrawQueueFlushOtherLists(false);
  DrawQueueClear();
  ApplyDiffuseOffset(generators, kOffsetMaterials, true);
  if (m_iProjectionKind != 0) FXSetProjectionMatrix(saved);
}
