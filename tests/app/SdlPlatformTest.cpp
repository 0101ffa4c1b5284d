// SDL events as the window run receives them, pushed into SDL's queue on the offscreen driver.
#include <SDL.h>
#include <gtest/gtest.h>

#include "app/ControlKeys.h"
#include "app/SdlPlatform.h"
#include "engine/core/Engine.h"
#include "engine/render/GlWindow.h"
#include "engine/ui/Input.h"

namespace skyramp {
namespace {

class SdlPlatformTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    sky::WindowOptions options;
    options.width = 200;
    options.height = 400;
    options.hidden = true;
    auto window = sky::GlWindow::Create(options);
    if (!window) GTEST_SKIP() << "no window can be created here: " << window.Error().message;
    window_ = std::move(*window);
    platform_ = std::make_unique<SdlPlatform>(engine_, *window_, keys_);
  }
  void Push(SDL_Event e) {
    e.common.timestamp = SDL_GetTicks();
    SDL_PushEvent(&e);
  }
  void Window(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    e.window.windowID = window_->Id();
    Push(e);
  }
  sky::Engine engine_;
  ControlKeys keys_;
  std::unique_ptr<sky::GlWindow> window_;
  std::unique_ptr<SdlPlatform> platform_;
};

TEST_F(SdlPlatformTest, PointerKeyAndPadEventsReachTheInput) {
  sky::Input& input = engine_.System<sky::Input>();
  EXPECT_EQ(input.ScreenWidth(), 200);
  EXPECT_EQ(input.ScreenHeight(), 400);
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 20;
  e.button.y = 100;  // from the top: 300 from the bottom
  Push(e);
  e = {};
  e.type = SDL_FINGERDOWN;
  e.tfinger.fingerId = 987654;
  e.tfinger.x = 0.5f;
  e.tfinger.y = 0.25f;
  Push(e);
  e = {};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = SDLK_w;
  Push(e);
  e = {};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
  e.caxis.value = -32767;  // stick pushed up
  Push(e);
  platform_->Pump();
  engine_.RunFrame(0.016f);

  EXPECT_TRUE(input.IsMouseDown());
  EXPECT_EQ(input.MousePosition(), sky::Vec2(20, 300));
  ASSERT_EQ(input.TouchCount(), 1u);
  EXPECT_EQ(input.Touches()[0].fingerId, 0) << "fingers are numbered from 0";
  EXPECT_EQ(input.Touches()[0].position, sky::Vec2(100, 300));
  EXPECT_TRUE(input.IsKeyHeld(sky::Key::W));
  EXPECT_FLOAT_EQ(input.GamepadAxisValue(sky::GamepadAxis::LeftY), 1.0f);
}

TEST_F(SdlPlatformTest, MinimisePausesUntilRestoredAndCloseIsReported) {
  Window(SDL_WINDOWEVENT_MINIMIZED);
  platform_->Pump();
  EXPECT_TRUE(platform_->Minimised());
  Window(SDL_WINDOWEVENT_RESTORED);
  platform_->Pump();
  EXPECT_FALSE(platform_->Minimised());
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Push(quit);
  platform_->Pump();
  EXPECT_TRUE(platform_->CloseRequested());
}

}  // namespace
}  // namespace skyramp
