// SceneObjectClass.cpp -- the object-class registry.
#include "scene/SceneObjectClass.h"

constinit ObjectClassRegistrator_c g_SceneObjectClasses;

bool ObjectClassRegistrator_c::Register(SceneObjectClass_c* objectClass) {
  int index = objectClass->m_iIndex;
  if (index < 0 || index >= kMaxClasses || m_pClasses[index]) return false;
  m_pClasses[index] = objectClass;
  return true;
}

void ObjectClassRegistrator_c::Unregister(SceneObjectClass_c* objectClass) {
  for (SceneObjectClass_c*& entry : m_pClasses)
    if (entry == objectClass) entry = nullptr;
}

SceneObjectClass_c* ObjectClassRegistrator_c::GetClassByIndex(int index) const {
  if (index < 0 || index >= kMaxClasses) return nullptr;
  return m_pClasses[index];
}
