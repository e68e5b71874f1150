/*
 * Checks how key bindings and look settings pass between ControlSettings objects through the Prefs
 * store. The fixture opens that store in memory and closes it again around every test. A setter
 * writes through to Prefs, so a second object sees the change once it calls Load, with no separate
 * save step. Some tests skip the setters and plant raw values under the "Input." keys to see what
 * loading makes of them.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/control_settings.h"
#include "engine/input/input_system.h"
#include "engine/prefs/prefs.h"

using namespace engine;

namespace {

struct ControlSettingsTest : ::testing::Test {
  ControlSettingsTest() { Prefs::OpenInMemory(); }
  ~ControlSettingsTest() override { Prefs::Close(); }
};

TEST_F(ControlSettingsTest, BindingsAndSensitivitySurviveIntoAFreshSettingsObject) {
  ControlSettings first;
  first.SetKeyBinding("Jump", Key::J);
  first.SetKeyBinding("MoveForward", Key::I);
  first.SetMouseSensitivity(0.35f);
  first.SetGamepadLookSpeed(240);
  first.SetInvertY(true);

  ControlSettings second;
  EXPECT_EQ(second.GetKeyBinding("Jump"), Key::Space);  // defaults until loaded
  second.Load();
  EXPECT_EQ(second.GetKeyBinding("Jump"), Key::J);
  EXPECT_EQ(second.GetKeyBinding("MoveForward"), Key::I);
  // Reload was never rebound, so loading must leave its default alone.
  EXPECT_EQ(second.GetKeyBinding("Reload"), Key::R);
  EXPECT_FLOAT_EQ(second.mouseSensitivity(), 0.35f);
  EXPECT_FLOAT_EQ(second.gamepadLookSpeed(), 240);
  EXPECT_TRUE(second.invertY());
}

TEST_F(ControlSettingsTest, BindingsAreStoredAsScancodes) {
  ControlSettings settings;
  settings.SetKeyBinding("Reload", Key::Alpha9);
  // The number kept is the scancode itself, 38 for Alpha9, so renumbering Key would change what
  // saved bindings mean.
  EXPECT_EQ(Prefs::GetInt("Input.Key.Reload", -1), 38);
}

TEST_F(ControlSettingsTest, InstalledInputReadsTheStoredBindings) {
  // Must be stored before InstallInput, since the test never calls Load itself.
  Prefs::SetInt("Input.Key.Tab", static_cast<int>(Key::M));
  Engine engine;
  EXPECT_EQ(InstallInput(engine).controls().settings().GetKeyBinding("Tab"), Key::M);
}

TEST_F(ControlSettingsTest, UnbindingIsStoredToo) {
  ControlSettings settings;
  settings.SetKeyBinding("Scope", Key::None);
  ControlSettings reloaded;
  reloaded.Load();
  EXPECT_EQ(reloaded.GetKeyBinding("Scope"), Key::None);
}

TEST_F(ControlSettingsTest, BadStoredValuesKeepTheDefaultsAndSaySo) {
  // One value above the key range and one below it.
  Prefs::SetInt("Input.Key.Jump", 9999);
  Prefs::SetInt("Input.Key.Reload", -5);
  Prefs::SetFloat("Input.MouseDegreesPerPixel", -2);
  LogCapture log;
  ControlSettings settings;
  settings.Load();
  EXPECT_EQ(settings.GetKeyBinding("Jump"), Key::Space);
  EXPECT_EQ(settings.GetKeyBinding("Reload"), Key::R);
  EXPECT_FLOAT_EQ(settings.mouseSensitivity(), ControlSettings::DEFAULT_MOUSE_SENSITIVITY);
  EXPECT_TRUE(log.Contains("9999"));
  EXPECT_TRUE(log.Contains("Jump"));
}

TEST_F(ControlSettingsTest, NonsenseSensitivityIsRefused) {
  ControlSettings settings;
  settings.SetMouseSensitivity(0.5f);
  // Neither zero nor NaN may replace the 0.5 set before.
  settings.SetMouseSensitivity(0.0f);
  settings.SetMouseSensitivity(std::numeric_limits<float>::quiet_NaN());
  EXPECT_FLOAT_EQ(settings.mouseSensitivity(), 0.5f);
}

}  // namespace
