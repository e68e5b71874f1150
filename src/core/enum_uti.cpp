#include "core/enum_uti.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/random.h"

namespace hh {

namespace {
// What a refill puts in the bag. The first four levels meet only Kira and Rixa; from level 5
// on the mix widens, and scenes 7 and 8 leave Fyra out.
std::vector<Role> KillerBagFor(int displayLevel, int sceneNumber) {
  switch (displayLevel) {
    case 1:
    case 3: return {Role::Kira};
    case 2:
    case 4: return {Role::Kira, Role::Rixa};
    default: break;
  }
  if (sceneNumber == 7 || sceneNumber == 8) {
    return {Role::Rixa, Role::Kira, Role::Kira, Role::Kira, Role::Vora, Role::Kira};
  }
  return {Role::Rixa, Role::Fyra, Role::Kira, Role::Kira, Role::Kira, Role::Vora};
}
}  // namespace

Role EnumUti::RandomKillerRole() {
  LevelRecord record;
  if (!levelRecordSource || !levelRecordSource(record)) {
    record = {};
    engine::Log::Warning("EnumUti: no player data; killer roles drawn as for the first level");
  }
  return RandomKillerRole(record.displayLevel, record.sceneNumber);
}

Role EnumUti::RandomKillerRole(int displayLevel, int sceneNumber) {
  if (randomKillerRoles.empty()) randomKillerRoles = KillerBagFor(displayLevel, sceneNumber);
  const int index = engine::Random::Range(0, static_cast<int>(randomKillerRoles.size()));
  const Role role = randomKillerRoles[static_cast<size_t>(index)];
  randomKillerRoles.erase(std::find(randomKillerRoles.begin(), randomKillerRoles.end(), role));
  return role;
}

}  // namespace hh
