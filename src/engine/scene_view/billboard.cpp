/*
 * Builds Billboard components from scene data and keeps the enabled ones in the shared ActiveSet
 * list. The reader copies the fields first and sets the enabled state last. OnEnable enters the
 * list, while OnDisable and the destructor both leave it.
 */
#include "engine/scene_view/billboard.h"

#include "engine/core/engine.h"
#include "engine/scene_view/active_set.h"
#include "engine/scene_view/view_fields.h"

namespace engine {

namespace {
const char* const FACING_NAMES[] = {"Camera", "Upright", "Fixed"};

ComponentReaderRegistration billboardReader("Billboard", [](GameObject& object, const Json& fields, LoadContext& ctx) {
  Billboard& b = object.AddComponent<Billboard>();
  b.picture = static_cast<BillboardPicture>(ReadEnum(ctx, object, fields, "picture", BILLBOARD_PICTURE_NAMES, 0));
  b.text = ctx.String(object, fields, "text", "");
  b.color = ReadColor(ctx, object, fields, "color", b.color);
  b.size = ReadVec2(ctx, object, fields, "size", b.size);
  b.offset = ctx.Vec3(object, fields, "offset", b.offset);
  b.facing = static_cast<BillboardFacing>(ReadEnum(ctx, object, fields, "facing", FACING_NAMES, 0));
  b.alwaysOnTop = ctx.Bool(object, fields, "alwaysOnTop", false);
  // Comes after the other assignments, so code run by enabling sees the loaded values.
  b.SetEnabled(ctx.Bool(object, fields, "enabled", true));
});
}  // namespace

void Billboard::OnEnable() { ActiveSet<Billboard>::Add(this); }
void Billboard::OnDisable() { ActiveSet<Billboard>::Remove(this); }
// After an OnDisable this finds nothing to erase, so leaving twice does no harm.
Billboard::~Billboard() { ActiveSet<Billboard>::Remove(this); }

}  // namespace engine
