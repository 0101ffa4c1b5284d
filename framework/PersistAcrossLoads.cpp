/*
 * Registers a name-and-index key in a set shared by all instances; an object whose key is already
 * there is destroyed.
 */
#include "framework/PersistAcrossLoads.h"

#include "engine/core/Engine.h"

SKY_REGISTER_COMPONENT(PersistAcrossLoads);

void PersistAcrossLoads::OnCreate() {
  sky::SceneObject& object = Object();
  // "Music" at sibling index 2 gives "Music_2".
  m_Key = object.Name() + "_" + std::to_string(object.SiblingIndex());
  if (PersistentSceneObjects.count(m_Key)) {
    object.Owner().Destroy(object);
    return;
  }
  PersistentSceneObjects.insert(m_Key);
  object.SetSurvivesSceneLoad(true);
}

void PersistAcrossLoads::OnQuit() {
  PersistentSceneObjects.clear();
}
