#pragma once
// The components that lay a level's collectibles out: one item on a spot, a row along a line, a
// ring around a point, or items scattered in a circle or a rectangle. Every item comes from the
// game's collectible pool and stands on the navigation mesh. The manager on the level's pickups
// object gathers the items of every spawner below it for the level manager.
//
// Content fields (every spawner): collectibleParameter (data asset name). LineSpawner: amount
// (5), startPoint, endPoint (object paths). CircleOutlineSpawner: amount, radius (10),
// startAngle (0), maxAngle (360). CircleSpawner: amount, radius (10). RectangleSpawner: amount
// (1), size ([10, 0, 10]).

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/math.h"

namespace hh {

class Collectible;
class CollectibleParameter;

class ICollectibleSpawner {
 public:
  virtual ~ICollectibleSpawner() = default;
  // (Re)places this spawner's items, giving the ones it placed before back to the pool.
  virtual void Spawn() = 0;
  // This spawner's items, placing them first when it has none yet. An empty slot is an item
  // that found no mesh to stand on; users skip it.
  virtual std::span<const engine::Handle<Collectible>> GetCollectible() = 0;
};

// The shared part: the kind, the items and their names.
class CollectibleSpawnerBase : public engine::Component, public ICollectibleSpawner {
 public:
  // With no navigation mesh limit: anywhere on the mesh is near enough.
  static constexpr float NO_LIMIT = 10000;

  const CollectibleParameter* collectibleParameter = nullptr;

  void Spawn() override;
  std::span<const engine::Handle<Collectible>> GetCollectible() override;
  // Gives every placed item back to the pool.
  void ReturnAll();

 protected:
  // The points to place at this time; an empty optional is a slot with no mesh.
  virtual void Layout(std::vector<std::optional<engine::Vector3>>& points) = 0;
  // Writes the item's name into `name`: the kind's and its index (the ring: the spawner's and
  // the index; the direct spawner: the kind's alone).
  virtual void ItemName(size_t index, std::string& name) const;
  const std::string& KindName() const;
  static void Numbered(const std::string& stem, size_t index, std::string& name);

  std::vector<engine::Handle<Collectible>> collectibles;
  bool placed_ = false;

 private:
  // Kept between layouts, so laying the same items out again allocates nothing.
  std::vector<std::optional<engine::Vector3>> points_;
  std::string name_;
};

class DirectSpawner : public CollectibleSpawnerBase {
 protected:
  void Layout(std::vector<std::optional<engine::Vector3>>& points) override;
  void ItemName(size_t index, std::string& name) const override;
};

class LineSpawner : public CollectibleSpawnerBase {
 public:
  int amount = 5;
  engine::Handle<engine::GameObject> startPoint, endPoint;
  std::vector<engine::Vector3> collectiblePositions;

 protected:
  void Layout(std::vector<std::optional<engine::Vector3>>& points) override;

 private:
  void MakePositions();
  bool positionsMade_ = false;
};

class CircleOutlineSpawner : public CollectibleSpawnerBase {
 public:
  static constexpr float SNAP_DISTANCE = 15;
  int amount = 0;
  float radius = 10;
  float startAngle = 0;
  float maxAngle = 360;
  std::vector<engine::Vector3> collectiblePositions;

 protected:
  void Layout(std::vector<std::optional<engine::Vector3>>& points) override;
  void ItemName(size_t index, std::string& name) const override;

 private:
  void MakePositions();
  bool positionsMade_ = false;
};

// Drawn anew on every Spawn.
class CircleSpawner : public CollectibleSpawnerBase {
 public:
  int amount = 0;
  float radius = 10;

 protected:
  void Layout(std::vector<std::optional<engine::Vector3>>& points) override;

 private:
  int spawnCount_ = 0;
};

// Drawn anew on every Spawn.
class RectangleSpawner : public CollectibleSpawnerBase {
 public:
  int amount = 1;
  engine::Vector3 size{10, 0, 10};

 protected:
  void Layout(std::vector<std::optional<engine::Vector3>>& points) override;

 private:
  int spawnCount_ = 0;
};

class CollectibleSpawnerManager : public engine::Component {
 public:
  // Every spawner on this object and below, in the order found.
  std::vector<engine::Handle<CollectibleSpawnerBase>> collectibleSpawners;

  void Awake() override;
  // Every spawner's items, in spawner order (empty slots left out).
  std::vector<engine::Handle<Collectible>> GetCollectibles();
  // Every spawner gives its items back to the pool.
  void ReturnAll();
};

}  // namespace hh
