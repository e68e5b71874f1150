// How weapon components read their fields from templates and level scenes. Weapons name their
// record by asset name ("Data": "KiraClaws", a file under content/data/weapons/) and their model
// by object path ("weaponUser": "."); effects and tracers are templates named by file.

#include <string>

#include "characters/content_refs.h"
#include "engine/assets/component_registry.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/scene_view/particle_system.h"
#include "weapons/bullet_collision_handler.h"
#include "weapons/cone_fov_weapon.h"
#include "weapons/projectile_weapons.h"
#include "weapons/rectangle_fov_weapon.h"
#include "weapons/weapon_spawner.h"
#include "weapons/preset_positioner.h"
#include "weapons/raycast_weapon.h"
#include "weapons/weapon_user.h"

namespace hh {

namespace {
using content::ComponentRef;
using content::ObjectRef;

// Names the file, the object and the field, so a misspelled template can be found in the content.
// It only logs, and the caller carries on.
void LogMissingTemplate(engine::LoadContext& context, const engine::GameObject& object, const char* field,
                        const std::string& name) {
  engine::Log::Problem(context.file() + ": object '" + object.name + "', field '" + field + "': no template named '" +
                       name + "'");
}

// Gives null in two cases: an absent or empty name, which is a valid way to say "none" and stays
// silent, and an unknown name, which is logged. Code that uses the result has to accept null, as
// WeaponUser does when it tests fx before spawning.
const engine::Template* TemplateField(engine::LoadContext& context, engine::GameObject& object,
                                      const engine::Json& fields, const char* field) {
  const std::string name = context.String(object, fields, field, "");
  if (name.empty()) return nullptr;
  const engine::Template* found = context.engine().templates().Find(name);
  // A missing effect or tracer leaves the weapon working, only without that picture.
  if (!found) LogMissingTemplate(context, object, field, name);
  return found;
}

// Content writes rotations as three Euler angles; an omitted field means (0, 0, 0), so no
// rotation.
engine::Quaternion RotationField(engine::LoadContext& context, engine::GameObject& object, const engine::Json& fields,
                                 const char* field) {
  return engine::Euler(context.Vec3(object, fields, field, engine::Vector3(0)));
}

// The reader shared by the weapon kinds; T must derive from Weapon. The component is added before
// any field is read, so it exists on the object even when its record turns out to be unknown.
template <class T>
void ReadWeapon(engine::GameObject& object, const engine::Json& fields, engine::LoadContext& context) {
  T& weapon = object.AddComponent<T>();
  const std::string data = context.String(object, fields, "Data", "");
  // An omitted name is accepted without a message, while a name that finds no record is reported
  // against this object and leaves Data null.
  if (!data.empty()) {
    weapon.Data = WeaponDataLibrary::Find(data);
    if (!weapon.Data) context.Error(object, "Data", "no weapon record named '" + data + "'");
  }
  // The cast makes the owner match the class that &Weapon::weaponUser belongs to, whichever T is
  // being read.
  ComponentRef<WeaponUser>(context, object, fields, "weaponUser", static_cast<Weapon&>(weapon), &Weapon::weaponUser);
}

// Reads what the plain, hammer and gun users have in common. It takes the base class, so each
// registration below can add its own component type and pass it in.
void ReadWeaponUserFields(WeaponUser& user, engine::GameObject& object, const engine::Json& fields,
                          engine::LoadContext& context) {
  // The object's own name stands in when the content gives none.
  user.WeaponName = context.String(object, fields, "WeaponName", object.name);
  user.CameraHeight = context.Float(object, fields, "CameraHeight", 0);
  user.fx = TemplateField(context, object, fields, "fx");
  ObjectRef(context, object, fields, "fxPoint", user, &WeaponUser::fxPoint);
  ComponentRef<PresetPositioner>(context, object, fields, "presetPositioner", user, &WeaponUser::presetPositioner);
  const std::vector<std::string> paths = context.Strings(object, fields, "renderers");
  // The paths are resolved in a deferred call, after this function has returned, so the lambda
  // keeps handles and its own copy of the paths instead of references to locals. If the object or
  // the component is gone by then, nothing is added. The context is captured by reference and so
  // must still exist when the deferred calls run.
  engine::Handle<engine::GameObject> at(&object);
  engine::Handle<WeaponUser> target(&user);
  context.Defer([&context, at, target, paths] {
    engine::GameObject* from = at.Get();
    WeaponUser* u = target.Get();
    if (!from || !u) return;
    for (const std::string& path : paths) {
      // A path that resolves to nothing is left out, so renderers holds no empty entry from here
      // but can be shorter than the list in the content.
      if (engine::GameObject* found = content::Resolve(context, *from, "renderers", path)) u->renderers.emplace_back(found);
    }
  });
}

// The registrations from here on are namespace-scope objects, so their constructors run during
// static initialization and tie the component name written in content to its reader. Renaming one
// of these strings breaks the content that uses it.
engine::ComponentReaderRegistration weaponUser("WeaponUser", [](engine::GameObject& object, const engine::Json& fields,
                                                                engine::LoadContext& context) {
  ReadWeaponUserFields(object.AddComponent<WeaponUser>(), object, fields, context);
});

// The hammer has the same fields as the plain user; it differs only in the type added, whose
// OnAttackFrame override puts the effect on the ground.
engine::ComponentReaderRegistration hammerUser("HammerWeaponUser", [](engine::GameObject& object,
                                                                      const engine::Json& fields,
                                                                      engine::LoadContext& context) {
  ReadWeaponUserFields(object.AddComponent<HammerWeaponUser>(), object, fields, context);
});

engine::ComponentReaderRegistration gunUser("GunWeaponUser", [](engine::GameObject& object, const engine::Json& fields,
                                                                engine::LoadContext& context) {
  GunWeaponUser& user = object.AddComponent<GunWeaponUser>();
  // The common fields are filled through the base reference, then the three that only a gun has.
  ReadWeaponUserFields(user, object, fields, context);
  // The tracer or projectile is a template, looked up at once by name, while arrowPoint and Muzzle
  // are references to parts of the object tree.
  user.arrow = TemplateField(context, object, fields, "arrow");
  ObjectRef(context, object, fields, "arrowPoint", user, &GunWeaponUser::arrowPoint);
  ComponentRef<engine::ParticleSystem>(context, object, fields, "Muzzle", user, &GunWeaponUser::Muzzle);
});

engine::ComponentReaderRegistration presetPositioner("PresetPositioner", [](engine::GameObject& object,
                                                                            const engine::Json& fields,
                                                                            engine::LoadContext& context) {
  PresetPositioner& p = object.AddComponent<PresetPositioner>();
  p.presetPosition = context.Vec3(object, fields, "presetPosition", engine::Vector3(0));
  p.presetRotation = RotationField(context, object, fields, "presetRotation");
  // Scale defaults to 1 where the positions default to 0, since an omitted scale of 0 would shrink
  // the model to nothing.
  p.presetScale = context.Vec3(object, fields, "presetScale", engine::Vector3(1));
  p.scopePosition = context.Vec3(object, fields, "scopePosition", engine::Vector3(0));
  p.scopeRotation = RotationField(context, object, fields, "scopeRotation");
  p.canSet = context.Bool(object, fields, "canSet", false);
  // Unlike canSet, this flag is on unless the content turns it off.
  p.isLocally = context.Bool(object, fields, "isLocally", true);
});

// Kinds with no fields beyond the common ones register the shared reader directly; the others wrap
// it and then read their extras.
engine::ComponentReaderRegistration cone("ConeFOVWeapon", ReadWeapon<ConeFOVWeapon>);
engine::ComponentReaderRegistration zombie("ZombieWeapon", ReadWeapon<ZombieWeapon>);
engine::ComponentReaderRegistration bat("BatWeapon", ReadWeapon<BatWeapon>);
engine::ComponentReaderRegistration sword("SwordWeapon", ReadWeapon<SwordWeapon>);
engine::ComponentReaderRegistration gun("RaycastWeapon", [](engine::GameObject& object, const engine::Json& fields,
                                                            engine::LoadContext& context) {
  ReadWeapon<RaycastWeapon>(object, fields, context);
  // ReadWeapon has just added this component, which is why the pointer is used without a null
  // test. The same holds for aimHeight in ReadProjectileWeapon.
  object.GetComponent<RaycastWeapon>()->offsetY = context.Float(object, fields, "offsetY", 2);
});
engine::ComponentReaderRegistration rectangle("RectangleFOVWeapon", ReadWeapon<RectangleFOVWeapon>);
// Adds aimHeight to the common weapon fields, so T must also have that member. An omitted height
// becomes 3.
template <class T>
void ReadProjectileWeapon(engine::GameObject& object, const engine::Json& fields, engine::LoadContext& context) {
  ReadWeapon<T>(object, fields, context);
  object.GetComponent<T>()->aimHeight = context.Float(object, fields, "aimHeight", 3);
}

engine::ComponentReaderRegistration zombieRange("ZombieRangeWeapon", ReadProjectileWeapon<ZombieRangeWeapon>);
engine::ComponentReaderRegistration thrown("ThrowWeapon", ReadProjectileWeapon<ThrowWeapon>);

engine::ComponentReaderRegistration bullet("BulletCollisionHandler", [](engine::GameObject& object,
                                                                        const engine::Json& fields,
                                                                        engine::LoadContext& context) {
  BulletCollisionHandler& handler = object.AddComponent<BulletCollisionHandler>();
  handler.DamageRange = context.Float(object, fields, "DamageRange", 6);
  // An omitted or unknown name leaves hitFX null, and the handler is still added with its
  // DamageRange.
  handler.hitFX = TemplateField(context, object, fields, "hitFX");
});

engine::ComponentReaderRegistration picker("WeaponPicker", [](engine::GameObject& object, const engine::Json& fields,
                                                              engine::LoadContext& context) {
  WeaponPicker& p = object.AddComponent<WeaponPicker>();
  p.radius = context.Float(object, fields, "radius", 1);
  // The sphere is optional: without one, WeaponPicker::SetWeaponUser hangs the model on the picker
  // itself.
  ObjectRef(context, object, fields, "sphere", p, &WeaponPicker::sphere);
});

engine::ComponentReaderRegistration spawner("WeaponSpawner", [](engine::GameObject& object, const engine::Json& fields,
                                                                engine::LoadContext& context) {
  WeaponSpawner& s = object.AddComponent<WeaponSpawner>();
  // Unknown names are logged and skipped, so no null enters Weapons, but the later entries move
  // up: if the second of four names is unknown, the third lands at index 1. The order matters,
  // because a level starts with the first three entries.
  for (const std::string& name : context.Strings(object, fields, "Weapons")) {
    const engine::Template* found = context.engine().templates().Find(name);
    if (found) s.Weapons.push_back(found);
    else LogMissingTemplate(context, object, "Weapons", name);
  }
  s.MaxSpawnCount = context.Int(object, fields, "MaxSpawnCount", 3);
  // The content field is called WeaponPicker although the member is weaponPickerTemplate. When it
  // is null, WeaponSpawner::Spawn ends after its delay without placing anything.
  s.weaponPickerTemplate = TemplateField(context, object, fields, "WeaponPicker");
});
}  // namespace

}  // namespace hh
