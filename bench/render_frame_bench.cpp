// The Main scene drawn offscreen at 1080 x 1920 by our GL renderer (gathering renderers, batching,
// shadow pass, sky, colour pass, multisample resolve), against raw GL ES drawing the same meshes
// instanced with the same shaders and the same passes (the solid colour draws leaving out the
// back faces of closed meshes too) from buffers prepared once.
// Also reports the scene's draw calls.
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <chrono>

#include "bench/RatioReport.h"
#include "engine/assets/JsonAssets.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/GlShaders.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sky.h"
#include "engine/ui/Input.h"
#include "gameplay/PlayerController.h"

namespace {

// Width and height size both the renderer's window and RawFrame's targets, while the shadow size
// and sample count reach RawFrame alone. The two sides do equal work only while those two match
// what the renderer uses.
constexpr int kWidth = 1080, kHeight = 1920, kShadowSize = 1024, kSamples = 4;

// Loads Main into an engine that draws through the given renderer and brings it to the one state
// both benchmarks draw. The timed loops only render and never step the engine.
struct MainScene {
  sky::Engine engine;
  // Borrowed: the render system takes ownership in the constructor, so this must not be used once
  // the engine is gone.
  sky::GlRenderer* renderer = nullptr;
  explicit MainScene(std::unique_ptr<sky::GlRenderer> gl) {
    // Read before the move below, which leaves `gl` empty.
    renderer = gl.get();
    sky::InstallJsonAssets(engine);
    engine.System<sky::Input>().SetScreen(kWidth, kHeight, 400);
    engine.System<sky::RenderSystem>().SetRenderer(std::move(gl));
    if (!engine.LoadSceneNow("Main")) std::abort();
    // In flight: the parachute open over the field is the busiest picture.
    if (auto* car = engine.FindFirst<PlayerController>(true); car && car->ParachuteObj)
      car->ParachuteObj->SetActive(true);
    // These frames come after the parachute is switched on, so the picture includes it. They also
    // fill the draw statistics that main prints.
    engine.RunFrames(3, 1.0f / 60);
  }
};

// Global because the benchmark functions receive nothing but their state; main fills it before
// running them.
std::unique_ptr<MainScene> g_scene;

// Returns null when no window or context can be had, after printing the reason, so that main can
// end without measuring.
std::unique_ptr<sky::GlRenderer> MakeRenderer() {
  // Overwrites any driver already set in the environment. It has to come before the window is
  // created, since SDL reads the variable when its video part starts.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  sky::WindowOptions window;
  window.width = kWidth;
  window.height = kHeight;
  window.hidden = true;
  auto renderer = sky::GlRenderer::Create(window);
  if (!renderer) {
    std::printf("INFO render_frame unavailable (%s)\n", renderer.Error().message.c_str());
    return nullptr;
  }
  return std::move(*renderer);
}

GLuint Program(const char* vertex, const char* fragment) {
  auto compile = [](GLenum kind, const char* source) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    return s;
  };
  GLuint p = glCreateProgram();
  GLuint vs = compile(GL_VERTEX_SHADER, vertex), fs = compile(GL_FRAGMENT_SHADER, fragment);
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  // The shaders are still attached, so this only marks them; GL frees them together with the
  // program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  return p;
}

// The same frame in plain GL: every buffer, batch and uniform prepared once from the scene.
struct RawFrame {
  struct Batch {
    GLuint vao;
    GLsizei indices;
    // Both count instances, not floats or bytes: `first` is where the batch starts in the shared
    // `instances` buffer.
    std::size_t first, count;
    GLuint texture;
    float specular;
    GLenum hidden = GL_NONE;  // the faces of a closed mesh the solid pass leaves out
  };
  GLuint scene = 0, cut = 0, shadow = 0, sky = 0;
  // `fbo` is the multisampled target and `resolve` the single-sample one it is blitted to. `empty`
  // is a vertex array without attributes, for the sky.
  GLuint fbo = 0, resolve = 0, shadowFbo = 0, shadowMap = 0, instances = 0, empty = 0, white = 0;
  std::vector<Batch> colour, cutouts, casters;  // cutouts: textures with holes
  glm::mat4 viewProjection{1}, lightViewProjection{1}, shadowMatrix{1};
  glm::vec3 eye{0}, light{0, -1, 0};

  // Makes the programs, targets and fallback texture, then lets Gather turn the scene into
  // batches. A GL context must be current, and later changes to the scene do not reach the
  // prepared data.
  explicit RawFrame(const sky::Engine& engine) {
    scene = Program(sky::shaders::kSceneVertex, sky::shaders::kSceneFragment);
    cut = Program(sky::shaders::kSceneVertex,
                  sky::shaders::WithDefine(sky::shaders::kSceneFragment, "CUT_HOLES").c_str());
    shadow = Program(sky::shaders::kShadowVertex, sky::shaders::kShadowFragment);
    sky = Program(sky::shaders::kSkyVertex, sky::shaders::kSkyFragment);
    GLuint rb[3];
    glGenRenderbuffers(3, rb);
    glBindRenderbuffer(GL_RENDERBUFFER, rb[0]);
    // Colour format and size must equal those of rb[2] below: a multisample blit in GL ES demands
    // matching formats.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, kSamples, GL_RGBA8, kWidth, kHeight);
    glBindRenderbuffer(GL_RENDERBUFFER, rb[1]);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, kSamples, GL_DEPTH_COMPONENT24, kWidth,
                                     kHeight);
    glBindRenderbuffer(GL_RENDERBUFFER, rb[2]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kWidth, kHeight);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, rb[0]);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, rb[1]);
    glGenFramebuffers(1, &resolve);
    glBindFramebuffer(GL_FRAMEBUFFER, resolve);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, rb[2]);
    glGenTextures(1, &shadowMap);
    glBindTexture(GL_TEXTURE_2D, shadowMap);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowSize, kShadowSize, 0,
                 GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    // Only level 0 exists, and the default minifying filter wants mipmaps, which would leave the
    // texture incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Sampling then returns the outcome of a depth comparison instead of the depth. GL ES also
    // requires this mode before a depth texture may be filtered linearly.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glGenFramebuffers(1, &shadowFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap, 0);
    const GLenum none = GL_NONE;
    // The framebuffer has only a depth attachment, so colour output is turned off for it.
    glDrawBuffers(1, &none);
    const std::uint8_t px[4] = {255, 255, 255, 255};
    // Bound for materials without a texture. At 1 x 1 its level 0 is the whole mipmap chain, so
    // the default filter works.
    glGenTextures(1, &white);
    glBindTexture(GL_TEXTURE_2D, white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    glGenVertexArrays(1, &empty);
    Gather(engine);
  }

  // Uploads each texture once: `made` maps its address to the GL name, and a null texture gives
  // the white one.
  GLuint Texture(const std::shared_ptr<sky::Texture>& t, std::map<const void*, GLuint>& made) {
    if (!t) return white;
    // A new entry starts at 0, which is never a valid texture name, so 0 means not uploaded yet.
    // Being a reference, it lets glGenTextures write straight into the cache.
    GLuint& handle = made[t.get()];
    if (handle) return handle;
    glGenTextures(1, &handle);
    glBindTexture(GL_TEXTURE_2D, handle);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->Width(), t->Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 t->Pixels().rgba.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    return handle;
  }

  // Interleaves a mesh into 12 floats (48 bytes) per vertex: position, normal, texture
  // coordinates, colour. A mesh without normals gets straight up, one without coordinates gets
  // zero, and the colour is always white.
  GLuint Vao(const sky::Mesh& mesh) {
    std::vector<float> data;
    for (std::size_t i = 0; i < mesh.VertexCount(); ++i) {
      const auto& p = mesh.Positions()[i];
      const auto n = mesh.Normals().empty() ? sky::Vec3(0, 1, 0) : mesh.Normals()[i];
      const auto uv = mesh.Uvs().empty() ? sky::Vec2(0) : mesh.Uvs()[i];
      data.insert(data.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y, 1, 1, 1, 1});
    }
    GLuint vao, buffers[2];
    glGenVertexArrays(1, &vao);
    glGenBuffers(2, buffers);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    glBufferData(GL_ARRAY_BUFFER, data.size() * 4, data.data(), GL_STATIC_DRAW);
    // The vertex array records this binding, so it must be made while `vao` is bound; Batches then
    // only binds the array to draw.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, mesh.Indices().size() * 4, mesh.Indices().data(),
                 GL_STATIC_DRAW);
    const int sizes[4] = {3, 3, 2, 4};
    // The byte offsets come out as 0, 12, 24 and 32. The step adds the size of the attribute just
    // set before moving on to the next.
    for (int a = 0, offset = 0; a < 4; offset += sizes[a], ++a) {
      glEnableVertexAttribArray(a);
      glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, 48, (void*)(std::size_t(offset) * 4));
    }
    // Attributes 4 to 9 hold the 24 floats of an instance as six vec4s and advance once per
    // instance. Their pointers are left to Batches, as they differ for each batch.
    for (int a = 4; a < 10; ++a) {
      glEnableVertexAttribArray(a);
      glVertexAttribDivisor(a, 1);
    }
    return vao;
  }

  // Groups the enabled renderers into instanced batches, writes all their instances into one
  // buffer, and fixes the camera and light matrices. The scene must have a main camera and a
  // directional light, as both are used unchecked.
  void Gather(const sky::Engine& engine) {
    // What has to be equal within one instanced draw. Colour and texture scale and offset travel
    // with each instance, so they do not split a batch; mirroring does, because the culled side is
    // set per draw.
    struct Key {
      const sky::Mesh* mesh;
      const sky::Texture* texture;
      float specular;
      bool mirrored;
      bool operator<(const Key& o) const {
        return std::tie(mesh, texture, specular, mirrored) <
               std::tie(o.mesh, o.texture, o.specular, o.mirrored);
      }
    };
    std::map<Key, std::vector<float>> groups;
    std::map<const sky::Mesh*, std::vector<float>> shadowGroups;
    std::map<const sky::Mesh*, std::shared_ptr<sky::Mesh>> meshes;
    // Leads from a key's raw pointer back to the shared one. A material without a texture is
    // stored under null, which Texture turns into the white one.
    std::map<const sky::Texture*, std::shared_ptr<sky::Texture>> textures;
    for (sky::MeshRenderer* r : engine.FindAll<sky::MeshRenderer>()) {
      if (!r->IsEnabled() || !r->GetMesh() || !r->GetMaterial()) continue;
      sky::Vec3 scale;
      // DrawnMesh also fills `scale`, which is applied to the mesh before the object's own
      // transform.
      const auto& mesh = r->DrawnMesh(scale);
      const sky::Material& m = *r->GetMaterial();
      const glm::mat4 model = glm::scale(r->Object().LocalToWorld(), scale);
      std::vector<float> instance(glm::value_ptr(model), glm::value_ptr(model) + 16);
      const sky::Color c = m.GetColor();
      const sky::Vec2 s = m.GetTextureScale(), o = m.GetTextureOffset();
      // 16 matrix floats and these 8 make 24 per instance, the number by which the sizes below are
      // divided.
      instance.insert(instance.end(), {c.r, c.g, c.b, c.a, s.x, s.y, o.x, o.y});
      meshes[mesh.get()] = mesh;
      textures[m.GetTexture().get()] = m.GetTexture();
      // A negative determinant means the winding is reversed: scale (-1, 1, 1) gives -1 and counts
      // as mirrored, while (-1, -1, 1) gives +1 and does not.
      const bool mirrored = glm::determinant(glm::mat3(model)) < 0;
      auto& g = groups[{mesh.get(), m.GetTexture().get(), m.GetFloat(sky::Material::kSpecular),
                        mirrored}];
      g.insert(g.end(), instance.begin(), instance.end());
      if (r->castShadows) {
        auto& sg = shadowGroups[mesh.get()];
        sg.insert(sg.end(), instance.begin(), instance.end());
      }
    }
    std::vector<float> all;
    std::map<const sky::Mesh*, GLuint> vaos;
    std::map<const void*, GLuint> made;
    for (auto& [mesh, shared] : meshes) vaos[mesh] = Vao(*shared);
    for (auto& [key, data] : groups) {
      auto& draws = key.texture && !key.texture->Opaque() ? cutouts : colour;
      const bool solid = &draws == &colour;
      // The inside of a closed mesh cannot be seen, so its back faces are dropped; mirroring turns
      // those into front faces for GL. Open meshes and cutouts keep both sides.
      const GLenum hidden =
          solid && key.mesh->Closed() ? (key.mirrored ? GL_FRONT : GL_BACK) : GLenum(GL_NONE);
      // `first` is read before this group's data is appended. Groups of 3 and 5 instances thus get
      // first 0, count 3 and first 3, count 5.
      draws.push_back({vaos[key.mesh], GLsizei(key.mesh->Indices().size()), all.size() / 24,
                       data.size() / 24, Texture(textures[key.texture], made), key.specular,
                       hidden});
      all.insert(all.end(), data.begin(), data.end());
    }
    for (auto& [mesh, data] : shadowGroups) {
      // Casters are grouped by mesh alone, since materials play no part in the shadow pass. Their
      // instances are stored a second time, and `hidden` keeps its default, so both sides are
      // drawn.
      casters.push_back({vaos[mesh], GLsizei(mesh->Indices().size()), all.size() / 24,
                         data.size() / 24, white, 0});
      all.insert(all.end(), data.begin(), data.end());
    }
    glGenBuffers(1, &instances);
    glBindBuffer(GL_ARRAY_BUFFER, instances);
    glBufferData(GL_ARRAY_BUFFER, all.size() * 4, all.data(), GL_STATIC_DRAW);

    const sky::Camera* camera = sky::Camera::Main(engine);
    eye = camera->Object().Position();
    viewProjection = camera->ProjectionMatrix(float(kWidth) / kHeight) * camera->ViewMatrix();
    light = glm::normalize(sky::DirectionalLight::Main(engine)->Direction());
    const glm::mat4 lightView = glm::lookAtLH(glm::vec3(0), light, glm::vec3(0, 1, 0));
    // The shadow box is centred on the point 40 units ahead of the camera, seen from the light. It
    // spans 140 by 140 units across and 560 along the light.
    const glm::vec3 c =
        glm::vec3(lightView * glm::vec4(eye + camera->Object().Forward() * 40.f, 1));
    lightViewProjection =
        glm::orthoLH_NO(c.x - 70, c.x + 70, c.y - 70, c.y + 70, c.z - 280, c.z + 280) * lightView;
    // Maps clip coordinates to texture range by halving and adding 0.5: -1 becomes 0, 0 becomes
    // 0.5 and 1 becomes 1.
    shadowMatrix = glm::translate(glm::mat4(1), glm::vec3(0.5f)) *
                   glm::scale(glm::mat4(1), glm::vec3(0.5f)) * lightViewProjection;
  }

  // Draws each batch with one instanced call. The shadow pass gives -1 for `specularAt`, which
  // skips the specular value and the texture.
  void Batches(const std::vector<Batch>& draws, GLint specularAt) {
    // Binding this once serves all batches: the array buffer binding is not part of a vertex
    // array, and each pointer call below captures it.
    glBindBuffer(GL_ARRAY_BUFFER, instances);
    for (const Batch& d : draws) {
      if (specularAt >= 0) {
        glUniform1f(specularAt, d.specular);
        glBindTexture(GL_TEXTURE_2D, d.texture);
      }
      // Solid draws skip the hidden faces of closed meshes, as the renderer does.
      if (d.hidden != GL_NONE) {
        glEnable(GL_CULL_FACE);
        glCullFace(d.hidden);
      } else {
        glDisable(GL_CULL_FACE);
      }
      glBindVertexArray(d.vao);
      // Moves the instance attributes to the batch's first instance, 96 bytes being 24 floats.
      // With first 3, attribute 6 (k = 2) starts at 3 * 96 + 32 = 320.
      for (int k = 0; k < 6; ++k)
        glVertexAttribPointer(4 + k, 4, GL_FLOAT, GL_FALSE, 96, (void*)(d.first * 96 + k * 16));
      glDrawElementsInstanced(GL_TRIANGLES, d.indices, GL_UNSIGNED_INT, nullptr, GLsizei(d.count));
    }
    // Culling must not leak into the sky or the next pass.
    glDisable(GL_CULL_FACE);
  }

  // Passes run in a fixed order: shadow map, sky, solid meshes, cutouts, resolve. The colour
  // passes sample the shadow map, so it has to be finished first.
  void Draw() {
    glFrontFace(GL_CW);  // the world is left-handed
    glEnable(GL_DEPTH_TEST);
    // The mask applies to clears as well, so depth writes must be on before the shadow map is
    // cleared.
    glDepthMask(GL_TRUE);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glViewport(0, 0, kShadowSize, kShadowSize);
    glClear(GL_DEPTH_BUFFER_BIT);
    // Pushes the stored depths slightly away from the light, so that lit surfaces do not shadow
    // themselves through rounding.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2, 4);
    glUseProgram(shadow);
    glUniformMatrix4fv(glGetUniformLocation(shadow, "uLightViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(lightViewProjection));
    Batches(casters, -1);
    glDisable(GL_POLYGON_OFFSET_FILL);

    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(0, 0, kWidth, kHeight);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glUseProgram(sky);
    const glm::mat4 inverse = glm::inverse(viewProjection);
    glUniformMatrix4fv(glGetUniformLocation(sky, "uInverseViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(inverse));
    glUniform3fv(glGetUniformLocation(sky, "uCamera"), 1, glm::value_ptr(eye));
    glUniform3f(glGetUniformLocation(sky, "uZenith"), 0.2f, 0.5f, 0.96f);
    glUniform3f(glGetUniformLocation(sky, "uHorizon"), 0.8f, 0.9f, 1);
    glUniform3f(glGetUniformLocation(sky, "uSunColor"), 1, 0.96f, 0.8f);
    glUniform3f(glGetUniformLocation(sky, "uToSun"), 0, 0.2f, 0.98f);
    glUniform1f(glGetUniformLocation(sky, "uSunCos"), 0.999f);
    // The sky neither tests nor writes depth, so everything drawn after it covers it.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glBindVertexArray(empty);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);

    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowMap);
    // Unit 0 is made active again because Batches binds its textures to the active unit; the
    // shadow map stays on unit 1. The sampler uniforms below name these two units.
    glActiveTexture(GL_TEXTURE0);
    // Uniform values belong to a program, so both programs need the full set.
    for (GLuint program : {scene, cut}) {
      glUseProgram(program);
      auto at = [&](const char* name) { return glGetUniformLocation(program, name); };
      glUniformMatrix4fv(at("uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
      glUniformMatrix4fv(at("uShadowMatrix"), 1, GL_FALSE, glm::value_ptr(shadowMatrix));
      glUniform3fv(at("uLightDirection"), 1, glm::value_ptr(light));
      glUniform3f(at("uLightColor"), 0.72f, 0.7f, 0.63f);
      glUniform3f(at("uSkyAmbient"), 0.5f, 0.56f, 0.7f);
      glUniform3f(at("uGroundAmbient"), 0.42f, 0.4f, 0.34f);
      glUniform3fv(at("uCamera"), 1, glm::value_ptr(eye));
      glUniform1f(at("uShadowStrength"), 0.62f);
      glUniform1f(at("uShadowTexel"), 1.0f / kShadowSize);
      glUniform3f(at("uFogColor"), 0.8f, 0.9f, 1);
      glUniform2f(at("uFog"), 110, 430);
      glUniform1f(at("uAlphaCut"), 0.02f);
      glUniform1i(at("uTexture"), 0);
      glUniform1i(at("uShadowMap"), 1);
      if (program == scene) {
        Batches(colour, at("uSpecular"));
      } else {
        // Turns a fragment's alpha into a share of its samples: with 4 samples, alpha 0.5 covers
        // about 2. Edges of holes come out soft without blending or sorting.
        glEnable(GL_SAMPLE_ALPHA_TO_COVERAGE);
        Batches(cutouts, at("uSpecular"));
        glDisable(GL_SAMPLE_ALPHA_TO_COVERAGE);
      }
    }

    // The resolve copies equal rectangles, as a multisample blit requires.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolve);
    glBlitFramebuffer(0, 0, kWidth, kHeight, 0, 0, kWidth, kHeight, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
  }
};

std::unique_ptr<RawFrame> g_raw;

// Wall time to the finished frame: the driver rasterises on threads of its own.
template <typename Draw>
void TimeFrames(benchmark::State& state, Draw draw) {
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    draw();
    // GL calls may return before the work is done; waiting here puts the drawing itself into the
    // measured time, not just its submission.
    glFinish();
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
}

// The UI list is empty because the raw frame draws no UI.
void BM_RendererDrawsMain(benchmark::State& state) {
  const sky::UiDrawList none;
  TimeFrames(state, [&] { g_scene->renderer->Render(g_scene->engine, none); });
}
BENCHMARK(BM_RendererDrawsMain)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_RawGlDrawsMain(benchmark::State& state) {
  // Plain GL calls go to whichever context is current, so the renderer's is made current once,
  // outside the timed part.
  g_scene->renderer->Window().MakeCurrent();
  TimeFrames(state, [] { g_raw->Draw(); });
}
// UseManualTime makes the benchmark count the times set in TimeFrames, and adds the "/manual_time"
// that main's ratio names carry.
BENCHMARK(BM_RawGlDrawsMain)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace

int main(int argc, char** argv) {
  sky::Log::SetConsoleEnabled(false);
  auto renderer = MakeRenderer();
  if (!renderer) {
    // Still prints a line for the ratio when nothing can be measured. Its 1.30 repeats the limit
    // given below, so change both together.
    std::printf("RATIO render_frame missing 1.30\n");
    return 1;
  }
  g_scene = std::make_unique<MainScene>(std::move(renderer));
  // Read before the benchmarks run, so the counts are those of the engine's own frames, UI
  // included.
  const sky::RenderStats& stats = g_scene->renderer->Stats();
  std::printf("INFO main_draw_calls %d (shadow pass %d) ui_draw_calls %d triangles %d\n",
              stats.drawCalls, stats.shadowDrawCalls, stats.uiDrawCalls, stats.triangles);
  g_raw = std::make_unique<RawFrame>(g_scene->engine);
  const int status = bench::RunWithRatios(
      argc, argv,
      {{"render_frame", "BM_RendererDrawsMain/manual_time", "BM_RawGlDrawsMain/manual_time", 1.3}});
  // Both are released here rather than during static destruction, after main has returned.
  g_raw.reset();
  g_scene.reset();
  return status;
}
