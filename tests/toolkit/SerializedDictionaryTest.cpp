/*
 * Checks how a SerializedDictionary travels to and from its stored form, two parallel lists named
 * keyData and valueData. Load and Store wrap the engine's field codec, so the tests compare plain
 * JSON text and error strings. Entries copies the live entries in iteration order, which is part
 * of what is checked.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/FieldCodec.h"
#include "toolkit/SerializedDictionary.h"

namespace {

// A named class can be passed to the macro below, where the comma in
// SerializedDictionary<std::string, int> would split the argument in two.
class NameScores : public SerializedDictionary<std::string, int> {};
SKY_DICTIONARY_FIELDS(NameScores);

std::vector<std::pair<std::string, int>> Entries(const NameScores& d) {
  return {d.begin(), d.end()};
}

// Loads `text` into `d` as a scene file would; the error's path and message, or "".
std::string Load(NameScores& d, const std::string& text) {
  sky::ReadContext ctx("Main.json");
  // The key stays in scope during the read, which is what puts "/PoolItemsDefinition" in front of
  // the error message.
  sky::ReadContext::Key key(ctx, "PoolItemsDefinition");
  if (sky::ReadValue(sky::Json::parse(text), d, ctx)) return "";
  return ctx.Error()->path + ": " + ctx.Error()->message;
}

std::string Store(const NameScores& d) {
  sky::WriteContext ctx;
  return sky::WriteValue(d, ctx).dump();
}

TEST(SerializedDictionary, ARepeatedKeyKeepsItsFirstPlaceAndTakesTheLaterValue) {
  NameScores d;
  EXPECT_EQ(Load(d, R"({"keyData": ["A", "B", "A"], "valueData": [1, 2, 3]})"), "");
  // A is set to 1, B to 2, then A to 3: the second A overwrites the value but does not move the
  // entry.
  EXPECT_EQ(Entries(d), (std::vector<std::pair<std::string, int>>{{"A", 3}, {"B", 2}}));
  EXPECT_EQ(d.keyData.size(), 3u);  // the lists stay as loaded until the next store
  EXPECT_EQ(Store(d), R"({"keyData":["A","B"],"valueData":[3,2]})");
}

TEST(SerializedDictionary, EmptyListsLoadAsAnEmptyDictionaryAndBack) {
  NameScores d;
  // An entry from before the load must vanish, since loading replaces the contents and does not
  // merge.
  d["stale"] = 1;
  EXPECT_EQ(Load(d, R"({"keyData": [], "valueData": []})"), "");
  EXPECT_EQ(d.Count(), 0u);
  EXPECT_EQ(Store(d), R"({"keyData":[],"valueData":[]})");
}

TEST(SerializedDictionary, AStoreThenALoadKeepsEveryEntryInOrder) {
  NameScores d;
  // In an assignment the right side is evaluated first, so Count is read before the key is
  // inserted: zeta gets 0, alpha 10 and mid 20.
  for (const char* name : {"zeta", "alpha", "mid"}) d[name] = static_cast<int>(d.Count()) * 10;
  d.Remove("alpha");
  d["alpha"] = 7;  // back in, now last
  // Add refuses a key that is already there, so mid keeps 20.
  EXPECT_FALSE(d.Add("mid", 99));
  NameScores back;
  EXPECT_EQ(Load(back, Store(d)), "");
  EXPECT_EQ(Entries(back), Entries(d));
  EXPECT_EQ(Entries(back),
            (std::vector<std::pair<std::string, int>>{{"zeta", 0}, {"mid", 20}, {"alpha", 7}}));
  ASSERT_TRUE(back.Find("mid"));
  EXPECT_EQ(*back.Find("mid"), 20);
}

TEST(SerializedDictionary, ListsOfUnequalLengthAreALoadErrorAndLeaveTheDictionaryAlone) {
  NameScores d;
  d["kept"] = 5;
  EXPECT_EQ(Load(d, R"({"keyData": ["A", "B"], "valueData": [1]})"),
            "/PoolItemsDefinition: keyData has 2 entries but valueData has 1");
  // The lengths are compared before anything is changed, so a failed load keeps the old entry.
  EXPECT_EQ(Entries(d), (std::vector<std::pair<std::string, int>>{{"kept", 5}}));
}

}  // namespace
