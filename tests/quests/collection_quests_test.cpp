// The coin boxes and the letters on the first shipped level: how many boxes and where, the word
// for the level, the panel's spelling in any order, the win with its gold, the markers, and the
// opponents who come back while something is left to take.

#include <gtest/gtest.h>

#include <vector>

#include "collectibles/collectible.h"
#include "engine/assets/content.h"
#include "engine/core/random.h"
#include "engine/scene_view/billboard.h"
#include "game/world_api.h"
#include "quest_world.h"
#include "quests/letter_quest.h"
#include "quests/safe_coin_quest.h"

namespace {

using hh::LevelResult;
using hh::Role;
using quest_test::QuestWorld;

// The player takes `item` as the collector does.
void Take(QuestWorld& world, engine::GameObject& item) {
  // Calls the collectible directly with the player's collector, so no test has to walk the player
  // to the item.
  item.GetComponent<hh::Collectible>()->GetCollected(world.player().collector.get());
}

// --- Coin boxes -------------------------------------------------------------------------------

class SafeCoinQuestTest : public ::testing::Test {
 protected:
  // Starts the level on the box quest. The templates have to be set before PlayQuestAt(), and the
  // assertion makes sure that this quest and not the kill quest was picked.
  void Play(int displayLevel) {
    world.AddQuest<hh::KillQuest>("Kill");
    quest = &world.AddQuest<hh::SafeCoinQuest>("Boxes");
    quest->coinSafePfbs = world.engine.templates().Find("quest_coin_box");
    quest->targetTut = world.engine.templates().Find("quest_marker");
    world.PlayQuestAt(Role::Human, displayLevel);
    ASSERT_EQ(world.manager().CurrentQuest(), quest);
    // One frame lets the quest update once before the tests look at it.
    world.Frames(1);
  }
  int Gold() { return world.game().GetProfile().GetGold(); }
  QuestWorld world;
  hh::SafeCoinQuest* quest = nullptr;
};

TEST_F(SafeCoinQuestTest, TwoBoxesUpToLevelSevenThreeAboveEachOnACoinBoxPoint) {
  EXPECT_EQ(hh::SafeCoinQuest::BoxCount(4), 2);
  EXPECT_EQ(hh::SafeCoinQuest::BoxCount(7), 2);
  EXPECT_EQ(hh::SafeCoinQuest::BoxCount(8), 3);
  Play(8);
  ASSERT_EQ(quest->Targets().size(), 3u);
  for (const auto& box : quest->Targets()) {
    // The test does not say which points are used, only that each box lies within a millimetre or
    // so of one of them.
    bool onAPoint = false;
    for (const auto& point : world.level().worldAPI->CoinSafePoints) {
      onAPoint = onAPoint || engine::Distance(point->transform().position(), box->transform().position()) < 1e-3f;
    }
    EXPECT_TRUE(onAPoint);
  }
  EXPECT_EQ(quest->panel.MissionText(), "<size=48>Loot all coin boxes </size> 0/3");
  EXPECT_TRUE(quest->tuts.empty()) << "from level 6 on the markers wait for the enemies to show";
}

TEST_F(SafeCoinQuestTest, LootingTheLastBoxWinsAndPaysAHundredGold) {
  Play(4);
  ASSERT_EQ(quest->tuts.size(), 2u) << "the first levels mark the boxes at once";
  // Kept because the profile may already hold gold; only the difference is checked.
  const int gold = Gold();
  EXPECT_EQ(world.Goal().targets.size(), 2u);
  Take(world, *quest->Targets()[0]);
  const hh::QuestGoal left = world.Goal();
  EXPECT_EQ(left.action, hh::QuestGoal::Action::Take);
  // The goal must drop the looted box and keep the other, or the player would be sent to a box
  // that is gone.
  EXPECT_EQ(left.targets, std::vector<engine::GameObject*>{quest->Targets()[1].Get()});
  EXPECT_EQ(quest->panel.MissionText(), "<size=48>Loot all coin boxes </size> 1/2");
  EXPECT_FLOAT_EQ(quest->panel.Progress(), 0.5f);
  // Markers and boxes share their index, so tuts[0] belongs to Targets()[0].
  EXPECT_FALSE(quest->tuts[0]->activeSelf()) << "a looted box's marker goes";
  EXPECT_TRUE(quest->tuts[1]->activeSelf());
  EXPECT_EQ(world.level().Result(), LevelResult::NotDecided);
  Take(world, *quest->Targets()[1]);
  EXPECT_EQ(world.level().Result(), LevelResult::Win);
  EXPECT_EQ(Gold(), gold + hh::CollectionQuest::QUEST_GOLD);
  EXPECT_EQ(quest->panel.MissionText(), "<size=48>Mission Accomplished</size>");
  EXPECT_EQ(world.Goal().action, hh::QuestGoal::Action::Nothing);
}

TEST_F(SafeCoinQuestTest, OpponentsComeBackOneByOneWhileBoxesRemain) {
  Play(4);
  world.KillSide(false, nullptr);
  const int opponents = quest->maxEnemyCount;
  ASSERT_GE(opponents, 1);
  ASSERT_EQ(world.level().ZombieCount, 0);
  // 9.9 s and then 0.2 s make 10.1 s, so the return has to fall between the two checks.
  world.Seconds(9.9f);
  EXPECT_EQ(world.level().ZombieCount, 0);
  world.Seconds(0.2f);
  EXPECT_EQ(world.level().ZombieCount, 1) << "the first comes back 10 s after the last fell";
  // A new wait starts when an opponent returns. Up to 0.1 s of it has already run at 10.1 s, hence
  // the slack on the lower bound.
  EXPECT_GE(quest->countDown, hh::CollectionQuest::REVIVE_MIN_SECONDS - 0.1f);
  EXPECT_LE(quest->countDown, static_cast<float>(hh::CollectionQuest::REVIVE_MAX_SECONDS));
}

TEST_F(SafeCoinQuestTest, NobodyComesBackOnceTheBoxesAreLooted) {
  Play(4);
  // Looting comes first, so the opponents fall when nothing is left to take. The 10.5 s that
  // follow would be enough for one to return if boxes remained.
  for (const auto& box : quest->Targets()) Take(world, *box);
  world.KillSide(false, nullptr);
  world.Seconds(10.5f);
  EXPECT_EQ(world.level().ZombieCount, 0);
}

// --- Letters ----------------------------------------------------------------------------------

TEST(LetterData, TheWordOfALevelIsTheLevelNumberRoundTheList) {
  hh::LetterData data;
  data.mission = {"b", "c", "d", "e", "f"};
  // 7 modulo 5 is 2, the third word; 5 modulo 5 is 0, the first.
  EXPECT_EQ(data.GetRandomMission(7), "d");
  EXPECT_EQ(data.GetRandomMission(5), "b");
}

TEST(LetterData, PicturesStartAtBAndAWordWithALetterWithoutOneIsRefused) {
  // A picture belongs to a letter by its place in the list, starting at b, so these four cover b
  // to e.
  const engine::Json json = {{"letterPrefab", "quest_letter"},
                             {"mission", {"bed", "cab"}},
                             {"textures", {{{"glyph", "B"}}, {{"glyph", "C"}}, {{"glyph", "D"}}, {{"glyph", "E"}}}}};
  std::vector<std::string> errors;
  EXPECT_EQ(hh::LetterDataFromJson(json, "Words.json", "Words", errors), nullptr);
  ASSERT_EQ(errors.size(), 1u);
  // The message has to name the file, the key, the word and the letter, so that whoever edits the
  // words can find the mistake.
  EXPECT_NE(errors[0].find("Words.json"), std::string::npos);
  EXPECT_NE(errors[0].find("'mission'"), std::string::npos);
  EXPECT_NE(errors[0].find("the word 'cab' has 'a', which has no picture"), std::string::npos) << errors[0];
  engine::Json fine = json;
  fine["mission"] = {"bed", "deb"};
  errors.clear();
  const auto data = hh::LetterDataFromJson(fine, "Words.json", "Words", errors);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->GetTexture('b')->glyph, "B");
  EXPECT_EQ(data->GetTexture('e')->glyph, "E");
  // Both ends of the range: a comes before the first picture and f after the last, and both give
  // null.
  EXPECT_EQ(data->GetTexture('a'), nullptr);
  EXPECT_EQ(data->GetTexture('f'), nullptr);
}

TEST(LetterData, TheShippedWordsAllHaveTheirPictures) {
  engine::Content::SetRoot(HH_SOURCE_CONTENT_DIR);
  const hh::LetterData* data = hh::LetterDataLibrary::Find("LetterData");
  ASSERT_NE(data, nullptr);
  EXPECT_GE(data->mission.size(), 5u);
}

class LetterQuestTest : public ::testing::Test {
 protected:
  // Starts the letter quest with a word of the test's choice. A list of one word gives that word
  // at any level.
  void Play(const std::string& word) {
    // The quest keeps a pointer to this data. Being static, it outlives the world, and each call
    // fills it afresh.
    static hh::LetterData data;
    // Works on a copy, so the library's own word list stays as loaded for the other tests.
    data = *hh::LetterDataLibrary::Find("LetterData");
    data.mission = {word};
    world.AddQuest<hh::KillQuest>("Kill");
    quest = &world.AddQuest<hh::LetterQuest>("Letters");
    quest->letterData = &data;
    quest->targetTut = world.engine.templates().Find("quest_marker");
    world.PlayQuestAt(Role::Human, 7);
    ASSERT_EQ(world.manager().CurrentQuest(), quest);
    world.Frames(1);
  }
  // Targets follow the order of the word, so Letter(0) is its first letter.
  engine::GameObject& Letter(size_t i) { return *quest->Targets()[i]; }
  QuestWorld world;
  hh::LetterQuest* quest = nullptr;
};

TEST_F(LetterQuestTest, EachLetterOfTheWordLiesOnTheMapWithItsPicture) {
  Play("ghost");
  EXPECT_EQ(quest->mission, "ghost");
  EXPECT_EQ(quest->panel.MissionText(), "<size=40>Collect letters:</size> GHOST");
  ASSERT_EQ(quest->Targets().size(), 5u);
  const std::string glyphs[] = {"G", "H", "O", "S", "T"};
  for (size_t i = 0; i < 5; ++i) {
    // The picture sits somewhere below the letter's object, and its text is the capital letter
    // even though the word is in lower case.
    const engine::Billboard* picture = Letter(i).GetComponentInChildren<engine::Billboard>();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->text, glyphs[i]);
  }
}

TEST_F(LetterQuestTest, LettersTakenInReverseTurnYellowWhereTheyStandAndTheLastWins) {
  Play("hero");
  const int gold = world.game().GetProfile().GetGold();
  // Starting from the end shows that a letter is coloured at its own place in the word and not in
  // the order of taking.
  Take(world, Letter(3));
  EXPECT_EQ(quest->panel.MissionText(), "<size=40>Collect letters </size>HER<color=yellow>O</color>");
  Take(world, Letter(2));
  // Each taken letter gets its own pair of colour tags, even next to another one.
  EXPECT_EQ(quest->panel.MissionText(),
            "<size=40>Collect letters </size>HE<color=yellow>R</color><color=yellow>O</color>");
  Take(world, Letter(1));
  // Three of four letters are taken, and the quest must still be open.
  EXPECT_FLOAT_EQ(quest->panel.Progress(), 0.75f);
  EXPECT_EQ(world.level().Result(), LevelResult::NotDecided);
  Take(world, Letter(0));
  EXPECT_EQ(world.level().Result(), LevelResult::Win);
  EXPECT_EQ(world.game().GetProfile().GetGold(), gold + hh::CollectionQuest::QUEST_GOLD);
  EXPECT_EQ(quest->panel.MissionText(), "Mission Accomplished");
}

TEST_F(LetterQuestTest, TheMarkersComeWhenTheEnemiesAreRevealed) {
  Play("run");
  EXPECT_TRUE(quest->tuts.empty());
  int shown = 0;
  world.hub().OnShowQuestTut.AddListener([&] { ++shown; });
  // Revealing the enemies makes one marker for each of the three letters and reports it once.
  world.hub().EmitShowEnemy();
  ASSERT_EQ(quest->tuts.size(), 3u);
  EXPECT_EQ(shown, 1);
  // A second reveal must neither report again nor count as a new showing.
  world.hub().EmitShowEnemy();
  EXPECT_EQ(shown, 1) << "once shown they stay";
  // The markers get a frame to settle over their letters. The half unit of tolerance leaves room
  // for small movement.
  world.Frames(1);
  const engine::Vector3 over = Letter(0).transform().position() + engine::Vector3(0, hh::CollectionQuest::MARKER_HEIGHT, 0);
  EXPECT_LT(engine::Distance(quest->tuts[0]->transform().position(), over), 0.5f);
}

}  // namespace
