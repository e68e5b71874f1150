// Broken character content: a role table or a template that is missing or malformed is reported
// in the log and the game goes on with sane defaults.

#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "character_world.h"
#include "characters/ragdoll_controller.h"
#include "characters/role_data.h"
#include "engine/core/log.h"
#include "support/temp_dir.h"

namespace {

using hh::RoleData;

// Writes role tables into a scratch folder and loads them with the log captured, so a test can
// compare both the resulting table and the exact number of complaints.
class RoleTableFileTest : public ::testing::Test {
 protected:
  std::filesystem::path Write(const std::string& text) {
    const std::filesystem::path file = dir / "RoleData.json";
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before the table is loaded.
    std::ofstream(file) << text;
    return file;
  }
  testing_support::TempDir dir;
};

TEST_F(RoleTableFileTest, MissingOrUnreadableFileGivesEveryRoleTheDefaults) {
  const RoleData defaults;
  // The empty text stands for a file that does not exist. The others are cut short, have the wrong
  // kind of value at the top, or hold a number too large for a double, which counts against the
  // whole file and not just one field.
  for (const char* text : {"", "{\"Human\": ", "[]", "\"roles\"", "{\"Human\": {\"speed\": 1e400}}"}) {
    const std::filesystem::path file = *text ? Write(text) : dir / "absent.json";
    // A new capture for each case keeps the count of lines from adding up over the loop.
    engine::LogCapture log;
    const std::vector<RoleData> table = RoleData::LoadTable(file);
    ASSERT_EQ(table.size(), static_cast<size_t>(hh::ROLE_COUNT)) << text;
    for (const RoleData& data : table) EXPECT_FLOAT_EQ(data.Speed(), defaults.Speed()) << text;
    ASSERT_EQ(log.lines().size(), 1u) << text;
    EXPECT_NE(log.lines()[0].find(file.string()), std::string::npos) << log.lines()[0];
  }
}

TEST_F(RoleTableFileTest, BadRecordFallsBackAloneAndNamesTheRoleAndField) {
  // Five records are bad, each in its own way: a word for a number, a negative health, a colour of
  // two parts, a number for a whole record and a negative speed. Two good ones stand among them to
  // show that the damage does not spread.
  const std::filesystem::path file = Write(R"({
    "Human": {"speed": 4, "hearingRadius": 11},
    "Kira": {"speed": "fast"},
    "Vora": {"maxHP": -5},
    "Rixa": {"color": [1, 2]},
    "Fyra": 7,
    "GiantCamera": {"speed": 3},
    "GiantToilet": {"speed": -0.5}
  })");
  engine::LogCapture log;
  const std::vector<RoleData> table = RoleData::LoadTable(file);
  EXPECT_FLOAT_EQ(table[static_cast<size_t>(hh::Role::Human)].Speed(), 4);
  EXPECT_FLOAT_EQ(table[static_cast<size_t>(hh::Role::Human)].HearingRadius(), 11);
  EXPECT_FLOAT_EQ(table[static_cast<size_t>(hh::Role::GiantCamera)].Speed(), 3);
  const RoleData defaults;
  for (hh::Role bad : {hh::Role::Kira, hh::Role::Vora, hh::Role::Rixa, hh::Role::Fyra, hh::Role::GiantToilet}) {
    const RoleData& data = table[static_cast<size_t>(bad)];
    EXPECT_FLOAT_EQ(data.Speed(), defaults.Speed()) << hh::RoleName(bad);
    // Vora's speed is not given and its health is refused, so both must come out as the defaults.
    EXPECT_FLOAT_EQ(data.MaxHP(), defaults.MaxHP()) << hh::RoleName(bad);
  }
  EXPECT_TRUE(log.Contains("role Kira: field 'speed'"));
  EXPECT_TRUE(log.Contains("role Vora: field 'maxHP'"));
  EXPECT_TRUE(log.Contains("role Rixa: field 'color'"));
  EXPECT_TRUE(log.Contains("role Fyra"));
  EXPECT_TRUE(log.Contains("role GiantToilet"));
  // One line for each bad record and none besides. A role left out of the table above would add a
  // line of its own, so a new role needs a record there.
  EXPECT_EQ(log.lines().size(), 5u);
}

TEST_F(RoleTableFileTest, RoleMissingFromTheFileIsReported) {
  const std::filesystem::path file = Write(R"({"Human": {"speed": 4}})");
  engine::LogCapture log;
  RoleData::LoadTable(file);
  EXPECT_TRUE(log.Contains("no data for role Kira"));
  // Human is the one role given; each of the others is reported on a line of its own.
  EXPECT_EQ(log.lines().size(), static_cast<size_t>(hh::ROLE_COUNT - 1));
}

// --- Templates ------------------------------------------------------------------------------

class BrokenTemplateTest : public ::testing::Test {
 protected:
  // The content root is shared by the whole process, so it is remembered before a test points it
  // elsewhere. The copy takes the files directly in data, not those in folders below it, and
  // leaves templates to the tests.
  BrokenTemplateTest() {
    saved = engine::Content::Root();
    std::filesystem::create_directories(dir / "templates");
    std::filesystem::copy(std::filesystem::path(HH_SOURCE_CONTENT_DIR) / "data", dir / "data");
  }
  // This body runs before the scratch folder is removed with its member, so the root does not
  // point at a deleted folder.
  ~BrokenTemplateTest() override { engine::Content::SetRoot(saved); }

  void WriteTemplate(const std::string& name, const std::string& text) {
    std::ofstream(dir / "templates" / (name + ".json")) << text;
  }
  // Registers the scratch templates into a fresh world.
  void Load(character_test::CharacterWorld& world) {
    // The root has to change before the templates are registered, and the world's earlier ones are
    // cleared so that a shipped template cannot stand in for a broken one.
    engine::Content::SetRoot(dir.path());
    world.engine.templates().Clear();
    engine::RegisterContentTemplates(world.engine);
  }

  std::filesystem::path saved;
  testing_support::TempDir dir;
};

TEST_F(BrokenTemplateTest, TemplateThatIsNotJsonIsReportedAndLeftOut) {
  WriteTemplate("Kira", "{\"name\": \"Kira\", \"components\": [");
  character_test::CharacterWorld world;
  // The capture starts before Load because broken JSON is reported while the templates are
  // registered.
  engine::LogCapture log;
  Load(world);
  EXPECT_TRUE(log.Contains("Kira.json: not valid JSON"));
  EXPECT_EQ(world.Spawn(hh::Role::Kira), nullptr);
}

TEST_F(BrokenTemplateTest, BadFieldsAreReportedAndTheCharacterStillPlays) {
  // Valid JSON with four names that lead nowhere: the role, the animator, the mesh filter and one
  // of the two ragdoll bodies.
  WriteTemplate("Human", R"({
    "name": "Human", "tag": "Player", "layer": "Player",
    "components": [
      {"type": "CharacterController", "radius": 0.35, "height": 1.8, "center": [0, 0.9, 0]},
      {"type": "Character", "role": "Wizard", "aliveAnimator": "Nowhere", "fovMeshFilter": "Eye/FOV"},
      {"type": "Health"}
    ],
    "children": [
      {"name": "Model", "components": [
        {"type": "RagdollController", "ragdollRigidbodies": ["Body", "Missing"], "head": "Body"}
      ], "children": [
        {"name": "Body", "components": [{"type": "Rigidbody", "isKinematic": true}, {"type": "BoxCollider"}]}
      ]}
    ]
  })");
  character_test::CharacterWorld world;
  Load(world);
  // Here the capture starts after Load, so the reports checked below are those made when the
  // character is spawned.
  engine::LogCapture log;
  hh::Character* c = world.Spawn(hh::Role::Human);
  ASSERT_NE(c, nullptr);
  EXPECT_TRUE(log.Contains("Human.json"));
  EXPECT_TRUE(log.Contains("role"));
  EXPECT_TRUE(log.Contains("aliveAnimator"));
  EXPECT_TRUE(log.Contains("Missing"));
  EXPECT_TRUE(log.Contains("fovMeshFilter"));

  // What resolved is wired; what did not stays empty and the character copes.
  ASSERT_NE(c->ragdollController.Get(), nullptr);
  // Of the two names in the list only Body exists, and the other leaves no empty entry behind.
  EXPECT_EQ(c->ragdollController->RagdollRigidbodies().size(), 1u);
  c->Renew(true);
  // The role named in the template is unknown, so a real one is set before the character is taken
  // through attack, death, ragdoll and revival with its missing parts.
  c->SetRole(hh::Role::Human);
  c->Attack();
  c->SetCanKill(false);
  EXPECT_TRUE(c->Die(nullptr));
  c->ragdollController->SetRagdollActive(true);
  world.Seconds(0.5f);
  c->Revive();
  world.Frames(3);
  EXPECT_TRUE(c->IsAlive);
}

}  // namespace
