// The manual page keeps up with the README: every option, command and environment variable the
// README gives the game is in skyramp.6.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

std::string ReadText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::set<std::string> Matches(const std::string& text, const std::regex& pattern, int group = 0) {
  std::set<std::string> found;
  for (std::sregex_iterator it(text.begin(), text.end(), pattern), end; it != end; ++it)
    found.insert((*it)[group].str());
  return found;
}

TEST(ManualPage, NamesEveryOptionCommandAndEnvironmentVariableOfTheReadme) {
  const std::string readme = ReadText(std::string(SKYRAMP_SOURCE_DIR) + "/README.md");
  std::string page = ReadText(std::string(SKYRAMP_PACKAGING_DIR) + "/skyramp.6");
  ASSERT_FALSE(page.empty());
  page = std::regex_replace(page, std::regex(R"(\\-)"), "-");

  // The tools' own options (the sound generator's --wav, GoogleTest's --gtest_filter, CMake's
  // --install and --prefix, the novice curve's --tries and --levels) are not the game's.
  std::set<std::string> wanted = Matches(readme, std::regex(R"(--[a-z][a-z-]*(?![a-z_-]))"));
  for (const char* tools : {"--wav", "--install", "--prefix", "--tries", "--levels"})
    wanted.erase(tools);
  for (const std::string& command :
       Matches(readme, std::regex(R"(skyramp (validate|bake|manifest)\b)"), 1))
    wanted.insert(command);
  for (const std::string& verb :
       Matches(readme, std::regex(R"(skyramp manifest ([a-z][a-z-]*))"), 1))
    wanted.insert(verb);
  // Variables that only the test program reads stay out.
  for (const std::string& variable :
       Matches(readme, std::regex(R"(\b(SDL|ALSOFT|SKYRAMP)_[A-Z0-9_]+)")))
    if (variable.find("SHOTS") == std::string::npos && variable != "SKYRAMP_PICTURES")
      wanted.insert(variable);
  EXPECT_GT(wanted.size(), 20u);
  for (const std::string& name : wanted)
    EXPECT_TRUE(std::regex_search(page, std::regex("(^|[^a-zA-Z-])" + name + "($|[^a-zA-Z_-])")))
        << name << " is in README.md, not in the manual page";
  for (const char* code : {".B 0", ".B 1", ".B 2", ".B 3"})
    EXPECT_NE(page.find(std::string("\n") + code + "\n"), std::string::npos) << code;
}

}  // namespace
