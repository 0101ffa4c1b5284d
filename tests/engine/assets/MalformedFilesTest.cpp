/*
 * Feeds broken JSON to the scene reader and checks that each failure is one error with a file, a
 * JSON path and a message, and that nothing of the file stays in the engine. ParseJson turns text
 * into a document and reports faults of the text; Build makes objects from the document and
 * reports faults of its content; Load does both for a file on disk. The table of fixture files
 * covers known mistakes with their exact messages, and the later tests write, cut or mutate texts
 * in code.
 */
#include <gtest/gtest.h>

#include "engine/assets/AssetPaths.h"
#include "engine/assets/Authoring.h"
#include "engine/assets/SceneFile.h"
#include "engine/core/Engine.h"
#include "tests/engine/assets/AssetTestTypes.h"

namespace {

// One fixture file and the error it must give.
struct Case {
  // The name in the malformed folder without ".json". It also becomes the test's name, so it must
  // be unique and hold only letters, digits and underscores.
  const char* file;
  // The JSON path of the bad value, empty when the error concerns the document as a whole.
  const char* path;
  const char* message;  // for parse errors: the start of the message
};

// Indices in the paths count from 0, so /objects/1 is the second object of a file. Changing the
// wording of a message in the reader means changing it here too.
const Case kCases[] = {
    {"truncated", "", "parse error at line 1, column 44: syntax error while parsing object key"},
    {"garbage", "", "parse error at line 1, column 1: syntax error while parsing value"},
    {"empty", "", "parse error at line 1, column 1: syntax error while parsing value"},
    {"not_an_object", "", "expected an object with \"objects\", got an array"},
    {"unknown_type", "/objects/1/components/0/type", "unknown component type 'NoSuchThing'"},
    {"unknown_field", "/objects/1/components/0/fields/m_Nope",
     "unknown field 'm_Nope' of AssetTestEverything"},
    // A key's "/" and "~" are escaped in its path.
    {"escaped_key", "/objects/1/components/0/fields/m~1Nope~0",
     "unknown field 'm/Nope~' of AssetTestEverything"},
    {"wrong_kind", "/objects/1/components/0/fields/m_Speed", "expected a number, got a string"},
    {"float_for_int", "/objects/1/components/0/fields/m_Count",
     "expected an integer, got a number"},
    {"int_out_of_range", "/objects/1/components/0/fields/m_Count", "integer out of range"},
    {"dangling_ref", "/objects/1/components/0/fields/m_Target", "no object with id 99"},
    {"ref_without_component", "/objects/1/components/0/fields/m_Peer",
     "object 1 has no AssetTestEverything"},
    {"component_index_mismatch", "/objects/1/components/0/fields/m_Peer",
     "object 1 has no AssetTestEverything at component 0"},
    {"duplicate_id", "/objects/1/id", "duplicate id 1 (also /objects/0)"},
    {"parent_not_earlier", "/objects/1/parent", "parent 3 is not an earlier object of the file"},
    {"bad_enum", "/objects/1/components/0/fields/m_Mood",
     "unknown AssetTestMood value 'Happy' (one of: Calm, Angry)"},
    {"short_vector", "/objects/1/position",
     "expected an array of 3 numbers, got an array of 2 items"},
    {"bad_nested_record", "/objects/1/components/0/fields/m_Clips/1/volume",
     "expected a number, got a string"},
    {"bad_listener_method", "/objects/1/components/1/fields/m_OnFire/0/method",
     "AssetTestReceiver has no bindable method 'Nope'"},
    {"bad_listener_argument", "/objects/1/components/1/fields/m_OnFire/0/argument",
     "expected an integer argument, got a string"},
    {"escaping_asset_path", "/objects/1/components/0/fields/m_Config",
     "resource path '../../secret' must stay inside the resource store"},
    {"missing_template", "/objects/1/components/0/fields/m_Template",
     "no template 'NoSuchTemplate'"},
    {"unknown_object_key", "/objects/1/colour",
     "unknown key 'colour' (expected id, name, tag, active, parent, position, rotation, scale, "
     "components)"},
    {"missing_id", "/objects/1/id", "expected an integer id, got null"},
    // Numbers must fit the field they set; the parser itself rejects any beyond a double.
    {"float_out_of_range", "/objects/1/components/0/fields/m_Speed",
     "number 1e+39 is out of range for a float"},
    {"vector_out_of_range", "/objects/1/scale/1", "number -3.5e+38 is out of range for a float"},
    {"list_float_out_of_range", "/objects/1/components/0/fields/m_Steps/2",
     "number 1e+300 is out of range for a float"},
    {"listener_float_out_of_range", "/objects/1/components/1/fields/m_OnFire/0/argument",
     "number -1e+39 is out of range for a float"},
    // A key given twice would silently lose one of its values.
    {"duplicate_object_key", "/objects/1/name", "duplicate key \"name\""},
    {"duplicate_field", "/objects/1/components/0/fields/m_Speed", "duplicate key \"m_Speed\""},
    {"duplicate_top_key", "/objects", "duplicate key \"objects\""},
};

// GoogleTest finds this by its name and argument type. Without it a failing case would be shown as
// the raw bytes of three pointers.
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.file;
}

// Joins the fixture's set-up and tear-down with one Case per test.
class MalformedFiles : public AssetFilesTest, public ::testing::WithParamInterface<Case> {};

TEST_P(MalformedFiles, OneErrorNamesFileAndPathAndNothingOfTheFileRuns) {
  const Case& c = GetParam();
  sky::Engine engine;
  // Made before the load, to show that the clean-up after an error takes away the file's objects
  // and no others.
  auto& survivor = engine.CreateObject("AlreadyThere");
  const std::string file = FixturesDir() + "/malformed/" + c.file + ".json";
  auto loaded = sky::SceneFile::Load(engine, file);
  ASSERT_FALSE(loaded);
  const sky::LoadError& error = loaded.Error();
  EXPECT_EQ(error.file, file);
  EXPECT_EQ(error.path, c.path);
  // rfind with position 0 asks whether the text starts with the given words. Parse errors are
  // compared by their start only; other messages must match whole, even with an empty path, as for
  // not_an_object.
  if (error.path.empty() && std::string(c.message).rfind("parse error", 0) == 0)
    EXPECT_EQ(error.message.rfind(c.message, 0), 0u) << error.message;
  else
    EXPECT_EQ(error.message, c.message);
  // An error must fit on one line of the log.
  EXPECT_EQ(error.ToString().find('\n'), std::string::npos);
  EXPECT_EQ(AssetTestProbe::created, 0);
  EXPECT_EQ(engine.ObjectCount(), 1u);
  EXPECT_EQ(engine.Roots().front(), &survivor);
  // A component left waiting for its creation moment would get it in these frames and raise the
  // count.
  engine.RunFrames(2, 0.02f);
  EXPECT_EQ(AssetTestProbe::created, 0);
}

// The lambda names each test after its file, so that a single case can be picked with a test
// filter.
INSTANTIATE_TEST_SUITE_P(Table, MalformedFiles, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.file); });

// Errors the reader finds in the text itself: each says what and where (line and column, and
// the JSON path of a value), and a document is the whole text.
TEST_F(AssetFilesTest, TextErrorsSayWhatAndWhere) {
  using namespace std::string_literals;
  // The s suffix keeps the NUL byte, where a plain literal would end the string. Columns count
  // from 1: {"objects": []} has 15 characters, so the NUL after it is at column 16. For a number
  // the column is that of its first character or sign, and the leading spaces inside the raw
  // string count, which puts -1E400 at column 33.
  const struct {
    std::string text;
    const char* path;
    const char* message;
  } cases[] = {
      {"{\"objects\": []}\0garbage"s, "",
       "parse error at line 1, column 16: text after the document (a NUL byte)"},
      {"{\"objects\": []}\n  \0"s, "",
       "parse error at line 2, column 3: text after the document (a NUL byte)"},
      {"{\"objects\": [\n  {\"id\": 1, \"name\": \"A\",\n   \"position\": [0, 1e+9999, 0]}]}",
       "/objects/0/position/1", "number '1e+9999' is out of range (line 3, column 20)"},
      {R"({"objects": [{"id": 1, "name": "A", "components": [{"type": "AssetTestEverything",
        "fields": {"m_Precise": -1E400}}]}])",
       "/objects/0/components/0/fields/m_Precise",
       "number '-1E400' is out of range (line 2, column 33)"},
      {"1e999", "", "number '1e999' is out of range (line 1, column 1)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    sky::Json document;
    auto parsed = sky::SceneFile::ParseJson(c.text, "text.json", document);
    ASSERT_FALSE(parsed);
    EXPECT_EQ(parsed.Error().path, c.path);
    EXPECT_EQ(parsed.Error().message, c.message);

    // Neither command takes the file: bake leaves it as it was.
    const auto file = TempDir() / "Text.json";
    WriteFile(file, c.text);
    // Exactly one: reading stops at the first fault of the text.
    EXPECT_EQ(sky::Authoring::Validate(file.string()).size(), 1u);
    EXPECT_FALSE(sky::Authoring::Bake(file.string()));
    EXPECT_EQ(ReadFile(file), c.text);
  }
  // A number as long as a file is not repeated whole.
  sky::Json document;
  // A hundred thousand nines are far beyond the largest double, about 1.8e308, so the number is
  // refused as the array's first item.
  auto parsed =
      sky::SceneFile::ParseJson("[" + std::string(100000, '9') + "]", "long.json", document);
  ASSERT_FALSE(parsed);
  EXPECT_EQ(parsed.Error().path, "/0");
  // The message would pass 100000 characters if it quoted the number in full.
  EXPECT_LT(parsed.Error().message.size(), 300u) << parsed.Error().message.substr(0, 300);
}

// A key is given twice only within one object: the same name in an object inside it, beside
// it or after it is another key, and a first value of any kind (an object, null) counts.
TEST_F(AssetFilesTest, AKeyIsGivenTwiceOnlyWithinOneObject) {
  // All cases repeat the key "a", which lets one expected message serve them. The first text uses
  // it at several depths and in neighbouring objects without a repeat inside any single object.
  const struct {
    const char* text;
    const char* path;  // of the repeated key; nullptr: the text is valid
  } cases[] = {
      {R"({"a": {"a": 1, "b": {"a": [{"a": 2}]}}, "b": [{"a": 1}, {"a": 2}]})", nullptr},
      {R"({"a": {"b": 1}, "a": 2})", "/a"},
      {R"({"a": null, "b": [], "a": null})", "/a"},
      {R"({"x": [{"a": 1, "b": {"a": 1}, "a": 3}]})", "/x/0/a"},
      {R"({"x": {"a": {}, "a": {}}, "y": 1})", "/x/a"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    sky::Json document;
    auto parsed = sky::SceneFile::ParseJson(c.text, "keys.json", document);
    if (!c.path) {
      // The streamed part is evaluated only when the check fails, so Error() is not asked of a
      // successful result.
      EXPECT_TRUE(parsed) << parsed.Error().ToString();
      continue;
    }
    ASSERT_FALSE(parsed);
    EXPECT_EQ(parsed.Error().path, c.path);
    EXPECT_EQ(parsed.Error().message, "duplicate key \"a\"");
  }
}

TEST_F(AssetFilesTest, ErrorLinesNameSceneFilesUnderTheDefaultRootAsAssetsPaths) {
  // The fixture has pointed the root at the test folders, so the default must be put back first.
  sky::AssetPaths::ResetRoot();
  EXPECT_EQ(sky::AssetPaths::Display(sky::AssetPaths::SceneFile("Main")),
            "assets/scenes/Main.json");
  // The root is shown as it was given, and its closing slash is not doubled.
  sky::AssetPaths::SetRoot("some/where/");
  EXPECT_EQ(sky::AssetPaths::Display(sky::AssetPaths::SceneFile("Main")),
            "some/where/scenes/Main.json");
}

// Every prefix of a file is either the whole document or one clean error.
TEST_F(AssetFilesTest, EveryTruncationOfAFileFailsCleanly) {
  const std::string text = ReadFile(FixturesDir() + "/templates/AssetTestTurret.json");
  // Tries cuts after 0, 3, 6 and so on characters, always short of the full length.
  for (std::size_t length = 0; length < text.size(); length += 3) {
    sky::Engine engine;
    sky::Json document;
    auto loaded = sky::SceneFile::ParseJson(text.substr(0, length), "cut.json", document);
    // Build runs only on a text that parsed, and its result replaces the parser's, so loaded ends
    // up holding the first failure of either.
    if (loaded) loaded = sky::SceneFile::Build(engine, document, "cut.json");
    // A cut that loses nothing but white space at the end still loads the template's two objects;
    // any other must leave none.
    EXPECT_EQ(engine.ObjectCount(), loaded ? 2u : 0u) << length;
  }
}

}  // namespace

namespace {

// Random byte changes of a valid file: each load either succeeds or gives one error, never a
// crash (the sanitizer build watches the memory).
TEST_F(AssetFilesTest, MutatedFilesNeverCrash) {
  const std::string text = ReadFile(FixturesDir() + "/templates/AssetTestTurret.json");
  const char alphabet[] = "{}[],:\"0123456789-.eE truefalsn\\/~ab";
  // The fixed seed gives the same 400 texts on each run, so a failure can be repeated. The
  // unsigned product wraps around at 32 bits, which is well defined.
  std::uint32_t seed = 12345;
  auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
  for (int round = 0; round < 400; ++round) {
    std::string mutated = text;
    // One to four edits, each starting from what the one before left.
    const int edits = 1 + next() % 4;
    for (int e = 0; e < edits; ++e) {
      // The remainder needs a text that is not empty. An edit removes at most 8 characters, so at
      // most 24 are gone before the fourth.
      const std::size_t at = next() % mutated.size();
      switch (next() % 3) {
        case 0:
          // The size less one leaves out the literal's closing NUL, so that byte is not among
          // those put in.
          mutated[at] = alphabet[next() % (sizeof alphabet - 1)];
          break;
        case 1:
          // erase stops at the end of the text when fewer characters are left than asked for.
          mutated.erase(at, 1 + next() % 8);
          break;
        default:
          mutated.insert(at, 1, alphabet[next() % (sizeof alphabet - 1)]);
      }
    }
    sky::Engine engine;
    sky::Json document;
    auto loaded = sky::SceneFile::ParseJson(mutated, "mutated.json", document);
    if (loaded) loaded = sky::SceneFile::Build(engine, document, "mutated.json");
    if (!loaded) {
      EXPECT_EQ(engine.ObjectCount(), 0u);
      // The error must open with the name passed in, whether the parser or Build found it.
      EXPECT_EQ(loaded.Error().ToString().rfind("mutated.json: ", 0), 0u);
    }
    // Objects from a mutation that still loaded must also get through a frame with their odd
    // values.
    engine.RunFrames(1, 0.02f);
  }
}

}  // namespace
