#pragma once
// One kind of collectible: the resources one pickup gives, when it first appears in a match,
// whether and when it comes back, and whether only the player may take it. Kinds are data
// assets, one file each under content/data/ (named by the level's spawners and the main
// scene's templates):
//
//   { "containedResourses": [ { "collectibleType": "Speed", "amount": 4, "effectiveTime": 6,
//                               "maxStack": 1 } ],
//     "delayFirstSpawnTime": 0, "canRespawn": true, "respawnTime": 5, "isOnlyPlayer": false }
//
// Two kinds are the same kind (one pool, one template) when their timing and their resources, in
// order, are equal; isOnlyPlayer does not take part.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "collectibles/collectible_resource.h"
#include "engine/assets/component_registry.h"

namespace hh {

class CollectibleParameter {
 public:
  std::string name;  // the data asset's name, for messages
  std::vector<CollectibleResource> containedResourses;
  float delayFirstSpawnTime = 0;
  bool canRespawn = false;
  float respawnTime = 5;
  bool isOnlyPlayer = false;

  bool IsKeyCollectible() const { return IsTypeCollectible(CollectibleType::Key); }
  bool IsTypeCollectible(CollectibleType type) const;

  friend bool operator==(const CollectibleParameter& a, const CollectibleParameter& b);
};

// Reads one kind; every bad field is one entry of `errors` naming `source`, the object and the
// field. Nothing is returned when any field is bad.
std::unique_ptr<CollectibleParameter> CollectibleParameterFromJson(const engine::Json& j, const std::string& source,
                                                                   const std::string& name,
                                                                   std::vector<std::string>& errors);

class CollectibleParameterLibrary {
 public:
  // The kind `name` (content/data/<name>.json), read on first use; null, with one log line naming
  // the file and the field, when it is missing or malformed.
  static const CollectibleParameter* Find(const std::string& name);
  // Registers a kind made in code (tests); replaces one of the same name.
  static const CollectibleParameter* Add(std::unique_ptr<CollectibleParameter> parameter);

 private:
  static std::map<std::string, std::unique_ptr<CollectibleParameter>, std::less<>>& records();
};

// Reads the data-asset name in `field` of a component and finds the kind; a missing kind is an
// error of the build, naming the object and the field.
const CollectibleParameter* ReadCollectibleParameterField(engine::LoadContext& context, const engine::GameObject& object,
                                                          const engine::Json& fields, const char* field);

// Each data-asset name of the list `field`, found; a missing kind is an error naming it.
std::vector<const CollectibleParameter*> ReadCollectibleParameterList(engine::LoadContext& context,
                                                                      const engine::GameObject& object,
                                                                      const engine::Json& fields, const char* field);

}  // namespace hh
