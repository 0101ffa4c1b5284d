/*
 * Checks mesh building and editing, material properties and textures on the CPU side, with no
 * renderer involved. The shape checks run a table of builders through one loop that compares each
 * mesh's triangles, normals and closed flag with its real geometry. The mesh and material tests
 * edit an object step by step, so their later checks depend on the state left by earlier lines.
 * The texture tests go through real files in temporary places, writing, loading, spoiling and
 * reading back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <tuple>

#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Primitives.h"
#include "tests/TestFolder.h"

namespace sky {
namespace {

// A mesh said to be closed has its back faces skipped when drawn: it must have no hole, each
// edge shared by two triangles running it in opposite directions.
TEST(PrimitivesTest, EveryBuilderGivesAValidClosedWindingWithOutwardNormals) {
  struct Case {
    const char* name;
    std::function<std::shared_ptr<Mesh>()> build;
    std::size_t expectedTriangles;
    bool closed;
  };
  // The counts are worked out by hand. A box has 6 faces of 2 triangles, and the plane 3 by 3
  // squares of 2. The cylinder has 16 round its side and 8 on each cap. A sphere of 8 by 4 squares
  // would have 64, but squares touching a pole shrink to one triangle, losing 8 at each pole; the
  // dome has one pole and loses 8.
  const Case cases[] = {
      {"box",
       [] {
         return Primitives::Box({2, 1, 3});
       },
       12, true},
      {"plane", [] { return Primitives::Plane(4, 2, 3); }, 18, false},
      {"cylinder", [] { return Primitives::Cylinder(0.5f, 2, 8); }, 8 * 2 + 8 * 2, true},
      {"sphere", [] { return Primitives::Sphere(1, 8, 4); }, 8 * 4 * 2 - 16, true},
      {"dome", [] { return Primitives::Dome(1, 8, 3); }, 8 * 3 * 2 - 8, false},
  };
  // Vertices are repeated along seams and creases: an edge is known by where its ends are.
  auto place = [](const Vec3& p) {
    // Rounded to a ten-thousandth of a unit, so corners that differ only by float error, as where
    // a ring meets its own start, count as one place.
    return std::make_tuple(std::lround(p.x * 1e4f), std::lround(p.y * 1e4f),
                           std::lround(p.z * 1e4f));
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto mesh = c.build();
    EXPECT_EQ(mesh->Validate(), "");
    EXPECT_EQ(mesh->Indices().size() / 3, c.expectedTriangles);
    const auto& p = mesh->Positions();
    const auto& n = mesh->Normals();
    for (std::size_t i = 0; i < mesh->Indices().size(); i += 3) {
      std::uint32_t a = mesh->Indices()[i], b = mesh->Indices()[i + 1], d = mesh->Indices()[i + 2];
      // Left unnormalised: its length is twice the triangle's area, so zero means collapsed
      // corners, and only the sign of its dot product with the summed corner normals matters.
      Vec3 face = glm::cross(p[b] - p[a], p[d] - p[a]);
      ASSERT_GT(glm::length(face), 0) << "degenerate triangle " << i / 3;
      ASSERT_GT(glm::dot(face, n[a] + n[b] + n[d]), 0) << "triangle " << i / 3 << " faces inward";
    }
    EXPECT_EQ(mesh->Closed(), c.closed);
    std::map<std::pair<decltype(place(p[0])), decltype(place(p[0]))>, int> edges;
    for (std::size_t i = 0; i < mesh->Indices().size(); i += 3)
      for (int k = 0; k < 3; ++k) {
        const auto from = place(p[mesh->Indices()[i + k]]);
        const auto to = place(p[mesh->Indices()[i + (k + 1) % 3]]);
        // Each directed edge adds one to itself and takes one from its reverse. A neighbour
        // running the edge the other way cancels both to 0; an edge with no neighbour stays at 1
        // and -1, and one run twice in the same direction at 2 and -2.
        ++edges[{from, to}];
        --edges[{to, from}];
      }
    const bool watertight =
        std::all_of(edges.begin(), edges.end(), [](const auto& e) { return e.second == 0; });
    // Checked both ways: the open plane and dome must really have unmatched edges, not just lack
    // the flag.
    EXPECT_EQ(watertight, c.closed);
  }
}

TEST(PrimitivesTest, DomeStaysAboveItsBaseAndSphereReachesBothPoles) {
  auto dome = Primitives::Dome(2);
  float lowest = 1e9f;
  for (const Vec3& p : dome->Positions()) lowest = std::min(lowest, p.y);
  EXPECT_NEAR(lowest, 0, 1e-5f);
  auto sphere = Primitives::Sphere(2);
  float top = -1e9f, bottom = 1e9f;
  for (const Vec3& p : sphere->Positions())
    top = std::max(top, p.y), bottom = std::min(bottom, p.y);
  EXPECT_NEAR(top, 2, 1e-5f);
  EXPECT_NEAR(bottom, -2, 1e-5f);
}

TEST(MeshTest, EditsBumpTheVersionAndClonesAreIndependent) {
  auto mesh = Primitives::Plane();
  const auto version = mesh->Version();
  auto copy = mesh->Clone();
  const auto copyVersion = copy->Version();
  EXPECT_NE(copy->Id(), mesh->Id());
  std::vector<Vec2> uvs = copy->Uvs();
  for (Vec2& uv : uvs) uv *= 2.0f;
  copy->SetUvs(uvs);
  EXPECT_GT(copy->Version(), copyVersion);
  EXPECT_EQ(mesh->Version(), version);
  EXPECT_EQ(mesh->Uvs()[3], Vec2(1, 1));
  EXPECT_EQ(copy->Uvs()[3], Vec2(2, 2));

  // New uvs keep a closed mesh closed; new positions or triangles may open it.
  auto box = Primitives::Box()->Clone();
  box->SetUvs(box->Uvs());
  EXPECT_TRUE(box->Closed());
  // The same positions are put back, yet the flag drops: any call to the setter clears it, without
  // comparing the data.
  box->SetPositions(box->Positions());
  EXPECT_FALSE(box->Closed());
  // Raised again by hand so that the next check tests SetIndices alone.
  box->SetClosed(true);
  box->SetIndices(box->Indices());
  EXPECT_FALSE(box->Closed());
}

TEST(MeshTest, ValidateNamesWhatCannotBeDrawn) {
  Mesh mesh;
  mesh.SetPositions({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  mesh.SetIndices({0, 1, 2});
  EXPECT_EQ(mesh.Validate(), "");
  mesh.SetUvs({{0, 0}});
  EXPECT_EQ(mesh.Validate(), "uvs count differs from positions");
  // An empty list passes where a short one did not, so Validate goes on to the indices.
  mesh.SetUvs({});
  // Three positions allow indices 0 to 2, so 3 is the first one out of range.
  mesh.SetIndices({0, 1, 3});
  EXPECT_EQ(mesh.Validate(), "index 3 out of range");
  mesh.SetIndices({0, 1});
  EXPECT_EQ(mesh.Validate(), "index count is not a multiple of 3");
  // Normals from the winding: this triangle's cross product is +Z.
  mesh.SetIndices({0, 1, 2});
  mesh.RecalculateNormals();
  EXPECT_EQ(mesh.Normals()[0], Vec3(0, 0, 1));
}

TEST(MaterialTest, PropertiesByNameWithDefaultsAndSharedChanges) {
  auto material = std::make_shared<Material>();
  EXPECT_EQ(material->GetColor(), (Color{1, 1, 1, 1}));
  EXPECT_FALSE(material->HasColor(Material::kOutlineColor));
  EXPECT_EQ(material->GetTextureScale("detail"), Vec2(1, 1));
  EXPECT_EQ(material->GetTextureOffset("detail"), Vec2(0, 0));
  material->SetTextureOffset("detail", {0.25f, 0.5f});
  material->SetTextureScale("detail", {2, 3});
  material->SetColor(Material::kOutlineColor, {0, 0, 0, 1});
  EXPECT_EQ(material->GetTextureOffset("detail"), Vec2(0.25f, 0.5f));
  EXPECT_EQ(material->GetTextureScale("detail"), Vec2(2, 3));
  EXPECT_EQ(material->GetTextureOffset(), Vec2(0, 0));  // the main texture is its own slot
  EXPECT_TRUE(material->HasColor(Material::kOutlineColor));
  auto copy = material->Clone();
  copy->SetColor({1, 0, 0, 1});
  EXPECT_EQ(material->GetColor(), (Color{1, 1, 1, 1}));
}

TEST(TextureTest, LoadPngReportsMissingAndBrokenFiles) {
  auto missing = Texture::LoadPng("/nonexistent/x.png");
  ASSERT_FALSE(missing);
  const std::string& error = missing.Error().message;
  // Searching backwards from position 0 can only match at the very start, so this asks whether the
  // message begins with the path and reason, whatever follows.
  EXPECT_EQ(error.rfind("/nonexistent/x.png: cannot open", 0), 0u) << error;
  std::string broken = ::testing::TempDir() + "broken.png";
  { std::ofstream(broken) << "not a png"; }
  auto unreadable = Texture::LoadPng(broken);
  ASSERT_FALSE(unreadable);
  EXPECT_NE(unreadable.Error().message.find(broken + ": not a readable PNG"), std::string::npos)
      << unreadable.Error().message;

  // Four different bytes, so that channels swapped on the way through the file would show.
  auto solid = Texture::Solid(3, 2, 0x11223344);
  std::string path = ::testing::TempDir() + "solid.png";
  auto written = WritePng(path, solid->Pixels());
  ASSERT_TRUE(written) << written.Error().message;
  auto back = Texture::LoadPng(path);
  ASSERT_TRUE(back) << back.Error().message;
  EXPECT_EQ((*back)->Width(), 3);
  EXPECT_EQ((*back)->Pixels().Pixel(2, 1), 0x11223344u);
}

// A texture read from a file lets its pixels go (once uploaded) and reads them again when asked;
// one that cannot read them again keeps them, and a file spoilt in between gives white, with one
// error line, rather than other texels or a short buffer.
TEST(TextureTest, PixelsLetGoAreReadAgainFromTheFile) {
  skyramp_test::TestFolder folder("texture-source");
  const std::string path = (folder.Path() / "two.png").string();
  const Bitmap two{2, 1, {10, 20, 30, 255, 40, 50, 60, 128}};
  ASSERT_TRUE(WritePng(path, two));
  struct Case {
    const char* name;
    bool edited, spoilt;
    bool dropped;
    std::uint32_t right;  // the second texel read back
  };
  // The values are the second texel's bytes in RGBA order: 40, 50, 60, 128 is 0x28323c80. Edited
  // pixels no longer match the file, so they must be kept.
  const Case cases[] = {
      {"as loaded", false, false, true, 0x28323c80},
      {"edited since", true, false, false, 0x01020304},
      {"file spoilt since", false, true, true, 0xffffffff},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Written afresh for each case, so that a file spoilt by one cannot reach another.
    ASSERT_TRUE(WritePng(path, two));
    auto loaded = Texture::LoadPng(path);
    ASSERT_TRUE(loaded) << loaded.Error().message;
    Texture& texture = **loaded;
    if (c.edited) texture.SetPixels(2, 1, {1, 2, 3, 4, 1, 2, 3, 4});
    // Taken after the edit, so that only dropping and reading again could change it.
    const std::uint64_t version = texture.Version();
    EXPECT_EQ(texture.DropPixels(), c.dropped);
    EXPECT_EQ(texture.HoldsPixels(), !c.dropped);
    if (c.spoilt) {
      std::ofstream(path) << "not a png";
    }
    // Must be in place before Pixels is first called below, since that call does the reading and
    // logs the error.
    LogCapture log;
    EXPECT_EQ(texture.Pixels().Pixel(1, 0), c.right);
    // Two texels of four bytes, even when the file could not be read.
    EXPECT_EQ(texture.Pixels().rgba.size(), 8u);
    EXPECT_EQ(log.Texts(LogLevel::Error).size(), c.spoilt ? 1u : 0u);
    EXPECT_TRUE(texture.HoldsPixels());
    EXPECT_EQ(texture.Version(), version);  // the same pixels: nothing to upload again
    // Holds for the spoilt file too, although the white that replaces its pixels has full alpha.
    EXPECT_FALSE(texture.Opaque());
  }
}

}  // namespace
}  // namespace sky
