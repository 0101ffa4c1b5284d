/*
 * Gives game code short calls for store links, canvas coordinates, mesh colours, the terminal and
 * templates, and leaves the real work to the engine. Both store openers go through OpenStore, and
 * WorldToUISpace ends in ScreenToUISpace, so each pair shares one route. Nothing is remembered
 * between calls here.
 */
#include "util/Utils.h"

#include <unistd.h>

#include <cstdio>

#include "engine/assets/AssetPaths.h"
#include "engine/assets/Templates.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/PlatformSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Input.h"

namespace {

constexpr const char* kStoreLink = "market://details?id=";

// The operation only names the caller in the error line. True means the link was handed to the
// platform, not that a store page opened.
bool OpenStore(const std::string& id, const char* operation) {
  if (id.empty()) {
    sky::Log::Error(std::string("Utils-") + operation + " GooglePlayId is Empty");
    return false;
  }
  sky::Platform::OpenUrl(kStoreLink + id);
  sky::Log::Info("OpenStore: " + std::string(kStoreLink) + id);
  return true;
}

}  // namespace

void Utils::OpenUrlStore(const std::string& i_GooglePlayId) {
  OpenStore(i_GooglePlayId, "OpenUrlStore");
}

void Utils::OpenCrossPromoUrlStore(const std::string& i_GooglePlayId) {
  OpenStore(i_GooglePlayId, "OpenCrossPromoUrlStore");
}

std::string Utils::GetUrlStore(const std::string& i_GooglePlayId) {
  if (i_GooglePlayId.empty()) {
    sky::Log::Error("Utils-GetUrlStore GooglePlayId is Empty");
    // An empty string marks the failure, so callers should test for it before using the link.
    return "";
  }
  return kStoreLink + i_GooglePlayId;
}

sky::Vec3 Utils::WorldToUISpace(const sky::Canvas& parentCanvas, const sky::Vec3& worldPos) {
  // Camera and screen size both come from the engine that owns the canvas, not from the current
  // one.
  sky::Engine& engine = parentCanvas.Object().Owner();
  const sky::Camera* camera = sky::Camera::Main(engine);
  if (!camera) {
    sky::Log::Error("Utils-WorldToUISpace: there is no main camera");
    return {0, 0, 0};
  }
  const sky::Input& input = engine.System<sky::Input>();
  // The camera reports pixels from the top-left; screen points here start at the bottom-left.
  const sky::Vec3 fromTop =
      camera->WorldToScreenPoint(worldPos, input.ScreenWidth(), input.ScreenHeight());
  // On a screen 1080 pixels high, a point 200 from the top becomes 880 from the bottom. Without
  // the flip, elements would move down as their target moves up.
  return ScreenToUISpace(parentCanvas,
                         {fromTop.x, static_cast<float>(input.ScreenHeight()) - fromTop.y, 0});
}

sky::Vec3 Utils::ScreenToUISpace(const sky::Canvas& parentCanvas, const sky::Vec3& i_ScreenPos) {
  const sky::Vec2 point = parentCanvas.ScreenToCanvas({i_ScreenPos.x, i_ScreenPos.y});
  return {point.x, point.y, 0};
}

void Utils::SetVertexColor(const sky::Color& i_Color, sky::Mesh& i_Mesh) {
  // The list holds one colour per vertex, so it has to be built after the mesh has its vertices.
  i_Mesh.SetColors(std::vector<sky::Color>(i_Mesh.VertexCount(), i_Color));
}

void Utils::ClearConsole() {
  if (!::isatty(STDERR_FILENO)) return;
  // The first sequence erases the screen and the second moves the cursor to the top-left corner;
  // without it, the next log line would start partway down.
  std::fputs("\033[2J\033[H", stderr);
  std::fflush(stderr);
}

void Utils::QuitApplication() {
  sky::Platform::Quit();
}

sky::SceneObject* Utils::InstantiateResourcesObject(const ResourcesObject& i_Object) {
  // Looks the template up by the store path, not by m_FullPath.
  return sky::Templates::Instantiate(sky::Engine::Current(), i_Object.Path());
}
