// The settings screen's three switches over the stored sound and vibration settings.
#include <gtest/gtest.h>

#include "engine/store/SettingsStore.h"
#include "framework/SoundManager.h"
#include "tests/ui/ScreensScene.h"
#include "ui/ImageToggle.h"

namespace {

using Keys = std::vector<std::string>;

// Toggles 0, 1 and 2 stand for music, SFX and vibration in that order. The tests press them and
// then compare which keys the store holds.
class SettingsScreenTest : public screens_test::ScreensScene {
 protected:
  // Builds the scene with `count` authored toggles on the settings screen.
  void BuildWithToggles(int count) {
    BuildScene();
    for (int i = 0; i < count; ++i) {
      sky::SceneObject& root =
          engine.CreateObject("Toggle" + std::to_string(i), &settings->Object());
      root.AddComponent<sky::Button>();
      // The placeholder text shows later whether the screen gave this toggle a title.
      engine.CreateObject("Title", &root).AddComponent<sky::Label>()->text = "authored";
      sky::SceneObject& knob = engine.CreateObject("Knob", &root);
      auto* images = knob.AddComponent<ImageToggle>();
      images->OnImage = engine.CreateObject("On", &knob).AddComponent<sky::Image>();
      images->OffImage = engine.CreateObject("Off", &knob).AddComponent<sky::Image>();
      engine.CreateObject("offPosition", &root).SetLocalPosition({-50, 0, 0});
      engine.CreateObject("onPosition", &root).SetLocalPosition({50, 0, 0});
      // Comes last, when the parts it refers to exist. The settings screen is still hidden, so the
      // toggle is not enabled before its references are filled.
      root.AddComponent<ToggleButton>()->SetRefs();
    }
    // Runs after the loop so that the screen can pick up the toggles just made.
    settings->SetRefs();
    SoundManager::Instance();
  }
  // The index is unchecked and must be below the count given to BuildWithToggles.
  ToggleButton& Toggle(std::size_t i) { return *settings->m_Toggles[i]; }
  void Open() {
    menus->OpenMenuScreen("Screen_Settings");
    engine.RunFrame(1.0f / 60);
  }
  // Which of the three setting keys the store holds.
  static Keys Stored() {
    // Keys come out in this fixed order, whatever the order of the presses.
    Keys out;
    for (const char* key : {"IsMusicMuted", "IsSFXMuted", "IsVibrationOn"})
      if (sky::SettingsStore::Current().HasKey(key)) out.push_back(key);
    return out;
  }
};

TEST_F(SettingsScreenTest, FirstSetupShowsTheStoredStatesAndCallsNoCallback) {
  // Stored before the scene is built. A muted value of 1 must show as a switch that is off, while
  // music, with no key, shows on.
  sky::SettingsStore::Current().SetInt("IsSFXMuted", 1);
  BuildWithToggles(3);
  Open();
  EXPECT_EQ(Toggle(0).m_Title->text, "Music");
  EXPECT_EQ(Toggle(1).m_Title->text, "SFX");
  EXPECT_EQ(Toggle(2).m_Title->text, "Vibration");
  EXPECT_TRUE(Toggle(0).m_isOn);
  EXPECT_FALSE(Toggle(1).m_isOn);
  EXPECT_EQ(Toggle(2).m_isOn, storage->GetIsVibrationOn());
  // Only the key seeded above is there, so showing the states wrote nothing.
  EXPECT_EQ(Stored(), (Keys{"IsSFXMuted"}));
}

TEST_F(SettingsScreenTest, EachPressWritesOneSettingAndReopeningReappliesAll) {
  BuildWithToggles(3);
  Open();
  // Music starts on, so this press turns it off and stores it as muted; the second press below
  // unmutes it.
  Toggle(0).m_Button->Click();
  EXPECT_EQ(Stored(), (Keys{"IsMusicMuted"}));
  EXPECT_TRUE(SoundManager::Instance()->GetIsMusicMuted());
  Toggle(2).m_Button->Click();
  EXPECT_EQ(Stored(), (Keys{"IsMusicMuted", "IsVibrationOn"}));
  const bool vibration = storage->GetIsVibrationOn();
  Toggle(0).m_Button->Click();
  EXPECT_FALSE(SoundManager::Instance()->GetIsMusicMuted());

  settings->m_CloseButton->Click();
  EXPECT_FALSE(IsOpen("Screen_Settings"));
  // With the store emptied, the keys found after reopening can only have been written by the
  // toggles, from the states they still hold.
  sky::SettingsStore::Current().DeleteAll();
  Open();  // the toggles re-apply their states, each through its callback
  EXPECT_EQ(Stored(), (Keys{"IsMusicMuted", "IsSFXMuted", "IsVibrationOn"}));
  EXPECT_FALSE(SoundManager::Instance()->GetIsMusicMuted());
  EXPECT_FALSE(SoundManager::Instance()->GetIsSFXMuted());
  EXPECT_EQ(storage->GetIsVibrationOn(), vibration);
}

TEST_F(SettingsScreenTest, WithTwoTogglesVibrationIsLeftAlone) {
  BuildWithToggles(2);
  Open();
  EXPECT_EQ(Toggle(1).m_Title->text, "SFX");
  Toggle(1).m_Button->Click();
  EXPECT_EQ(Stored(), (Keys{"IsSFXMuted"}));
}

TEST_F(SettingsScreenTest, AFourthToggleIsLeftAlone) {
  BuildWithToggles(4);
  Open();
  EXPECT_EQ(Toggle(3).m_Title->text, "authored");
  Toggle(3).m_Button->Click();
  // Neither opening the screen nor pressing the extra toggle may write a setting.
  EXPECT_TRUE(Stored().empty());
}

}  // namespace
