/*
 * Keeps the set of enabled SeeThrough components current: enabling adds one, disabling or
 * destruction removes it.
 */
#include "engine/scene_view/see_through.h"

#include "engine/scene_view/active_set.h"

namespace engine {

void SeeThrough::OnEnable() { ActiveSet<SeeThrough>::Add(this); }
void SeeThrough::OnDisable() { ActiveSet<SeeThrough>::Remove(this); }
SeeThrough::~SeeThrough() { ActiveSet<SeeThrough>::Remove(this); }

}  // namespace engine
