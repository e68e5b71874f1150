#include "controls/perspective_camera.h"

#include "engine/assets/component_registry.h"
#include "engine/core/game_object.h"

namespace hh {

namespace {
engine::ComponentReaderRegistration reader("PerspectiveCamera",
                                           [](engine::GameObject& object, const engine::Json&, engine::LoadContext&) {
                                             object.AddComponent<PerspectiveCamera>();
                                           });
}  // namespace

}  // namespace hh
