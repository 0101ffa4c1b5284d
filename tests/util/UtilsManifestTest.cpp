/*
 * Runs the Android manifest functions on a real file in a temporary project folder. The fixture
 * points the asset root at that folder and writes a sample manifest there; each test then edits it
 * through the static Utils functions, or through AndroidManifestFile where the returned status
 * matters. Results are judged by the file's text and the captured log. An edit that is refused or
 * changes nothing must leave the text exactly as it was.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "engine/assets/AssetPaths.h"
#include "engine/core/Log.h"
#include "tests/engine/core/FileSizeLimit.h"
#include "util/Utils.h"
#include "util/UtilsManifest.h"

namespace {

namespace fs = std::filesystem;

// Each entry serves a case: an empty value, a missing value, a name with a quote shared by an
// activity and a meta-data, an attribute that contains "Backup", and a comment that must survive.
// Tests compare the file with this text exactly, so a change here can shift what they expect.
constexpr const char* kManifest = R"(<?xml version="1.0" encoding="utf-8"?>
<manifest xmlns:android="http://schemas.android.com/apk/res/android" package="com.game.one">
    <application android:label="Game" android:allowBackup="false">
        <!-- keep me -->
        <activity android:name="com.game.Main" android:exported="true" />
        <activity android:name="it's" />
        <meta-data android:name="com.ads.KEY" android:value="abc" />
        <meta-data android:name="com.ads.EMPTY" android:value="" />
        <meta-data android:name="com.ads.NOVALUE" />
        <meta-data android:name="it's" android:value="quoted" />
    </application>
</manifest>
)";

// A project folder of its own whose manifest sits where Utils looks for it.
class ManifestTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name keep test processes that run side by side out of each other's
    // folders.
    root_ = fs::path(::testing::TempDir()) /
            ("skyramp-manifest-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an earlier run that ended early may have left under the same name.
    fs::remove_all(root_);
    fs::create_directories(root_ / "Plugins/Android");
    sky::AssetPaths::SetRoot(root_.string());
    Write(kManifest);
  }
  void TearDown() override {
    // The root is shared by the whole process, so it is reset before the folder it points to goes
    // away.
    sky::AssetPaths::ResetRoot();
    fs::remove_all(root_);
  }

  std::string Path() const { return (root_ / "Plugins/Android/AndroidManifest.xml").string(); }
  // Binary mode keeps line ends as given. The temporary stream closes at the end of the statement,
  // so the text is on disk before the next read.
  void Write(const std::string& text) const { std::ofstream(Path(), std::ios::binary) << text; }
  std::string Read() const {
    std::ifstream in(Path(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // Nothing but the manifest in its folder: no temporary file left behind.
  std::size_t FilesBesideManifest() const {
    // Needs the manifest to be present: in an empty folder, 0 - 1 wraps to a huge unsigned count.
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(root_ / "Plugins/Android"),
                                                  fs::directory_iterator())) -
           1;
  }

  fs::path root_;
  sky::LogCapture log_;
};

TEST_F(ManifestTest, ManifestPathIsBelowTheAssetRootNotTheDataFolder) {
  EXPECT_EQ(Utils::ApplicationDataPath(), root_.string());
  EXPECT_EQ(Utils::AndroidManifestPath(), Path());
}

TEST_F(ManifestTest, FetchReadsTheValueOfTheFirstMatchingMetaData) {
  // The argument is a condition on the element's attributes, with its own quotes, not a bare name.
  EXPECT_EQ(Utils::FetchAndroidManifestData("android:name='com.ads.KEY'"), "abc");
  // Success is logged at error level too, and the whole list is compared, so this must be the only
  // error line. The spelling is part of the expected text.
  EXPECT_EQ(
      log_.Texts(sky::LogLevel::Error),
      std::vector<std::string>{
          "AndroidManifest fetched succesfully. Node: android:name='com.ads.KEY' Value: abc"});
  log_.Clear();
  // An element with an empty value and no element at all look the same to the caller: both return
  // "" and log the same message.
  for (const char* test : {"android:name='com.ads.EMPTY'", "android:name='nothing'"}) {
    EXPECT_EQ(Utils::FetchAndroidManifestData(test), "");
    EXPECT_TRUE(log_.Contains("AndroidManifest couldn't fetch: " + std::string(test) + ", got: "));
  }
  // A bad test is one error line, not a crash.
  log_.Clear();
  // The quote is never closed, so the condition cannot be read.
  EXPECT_EQ(Utils::FetchAndroidManifestData("android:name='"), "");
  EXPECT_EQ(log_.Lines().size(), 1u);
}

TEST_F(ManifestTest, ElementNamesAreComparedWithoutTheirPrefix) {
  // The elements carry the prefix m, bound to a namespace of its own, and must still be found by
  // their local names.
  Write(R"(<m:manifest xmlns:m="urn:m" xmlns:android="http://schemas.android.com/apk/res/android">
<m:application><m:meta-data android:name="k" android:value="v" /></m:application></m:manifest>)");
  EXPECT_EQ(Utils::FetchAndroidManifestData("android:name='k'"), "v");
  Utils::AddManifestAttributeNew("debuggable", "false");
  // The element keeps its m prefix while the new attribute gets the android one.
  EXPECT_NE(Read().find(R"(<m:application android:debuggable="false">)"), std::string::npos)
      << Read();
}

TEST_F(ManifestTest, SaveWritesOnlyAChangedValue) {
  const auto lastWrite = fs::last_write_time(Path());
  Utils::SaveAndroidManifestData("abc", "android:name='com.ads.KEY'");    // same value
  Utils::SaveAndroidManifestData("x", "android:name='com.ads.NOVALUE'");  // no android:value
  Utils::SaveAndroidManifestData("x", "android:name='nothing'");          // no element
  EXPECT_EQ(Read(), kManifest);
  // Equal text alone would not rule out a rewrite with the same bytes; the unchanged write time
  // does that.
  EXPECT_EQ(fs::last_write_time(Path()), lastWrite);
  EXPECT_TRUE(log_.Lines().empty());

  Utils::SaveAndroidManifestData("new", "android:name='com.ads.EMPTY'");
  EXPECT_EQ(Utils::FetchAndroidManifestData("android:name='com.ads.EMPTY'"), "new");
  EXPECT_TRUE(log_.Contains(
      "AndroidManifest saved succesfully, Node: android:name='com.ads.EMPTY' Value: new"));
  // The rest of the file survives the save, comments too.
  EXPECT_NE(Read().find("<!-- keep me -->"), std::string::npos);
  // The neighbouring entry keeps its value.
  EXPECT_EQ(Utils::FetchAndroidManifestData("android:name='com.ads.KEY'"), "abc");
  EXPECT_EQ(FilesBesideManifest(), 0u);
}

TEST_F(ManifestTest, TheAdsSdkKeyNeverReachesTheLog) {
  Utils::AddManifestNode(AndroidManifestFile::kAdsSdkKeyName, "secret-1");
  Utils::SaveAndroidManifestData("secret-2", "android:name='com.skyramp.ads.SDK_KEY'");
  EXPECT_EQ(Utils::FetchAndroidManifestData("android:name='com.skyramp.ads.SDK_KEY'"), "secret-2");
  // One line each from the add, the save and the fetch. Without this count the loop below would
  // also pass on an empty log.
  EXPECT_EQ(log_.Texts().size(), 3u);
  for (const std::string& line : log_.Texts())
    EXPECT_EQ(line.find("secret"), std::string::npos) << line;
  EXPECT_TRUE(
      log_.Contains("AndroidManifest saved succesfully, Node: "
                    "android:name='com.skyramp.ads.SDK_KEY' Value: (hidden)"));
}

TEST_F(ManifestTest, AttributionLooksBelowTheRootOnly) {
  EXPECT_TRUE(Utils::IsAttributionExists("ads.KE"));         // substring of a value
  EXPECT_FALSE(Utils::IsAttributionExists("com.game.one"));  // the root's own package
  EXPECT_FALSE(Utils::IsAttributionExists("ADS.KEY"));       // case-sensitive
}

TEST_F(ManifestTest, AddNodeAppendsMetaDataUnlessTheNameOccurs) {
  Utils::AddManifestNode("com.ads", "ignored");  // occurs inside "com.ads.KEY"
  EXPECT_EQ(Read(), kManifest);
  EXPECT_TRUE(log_.Lines().empty());

  // The value holds a quote and a "<": the log and the fetch show it as given, while the file
  // holds it escaped.
  Utils::AddManifestNode("com.social.ID", "a\"<b");
  EXPECT_EQ(Utils::FetchAndroidManifestData("android:name='com.social.ID'"), "a\"<b");
  EXPECT_TRUE(log_.Contains("AndroidManifest: Created New Node, Name: com.social.ID Value: a\"<b"));
  // The closing tag in the expected text shows that the node was added as the last child of the
  // application, on an indented line of its own.
  EXPECT_NE(Read().find(R"(<meta-data android:name="com.social.ID" android:value="a&quot;&lt;b" />
    </application>)"),
            std::string::npos)
      << Read();
}

TEST_F(ManifestTest, AddAttributeGoesOnTheApplicationInTheAndroidNamespace) {
  Utils::AddManifestAttributeNew("Backup", "true");  // a local name contains it: allowBackup
  Utils::AddManifestAttributeNew("bad name", "x");   // would make the file unreadable
  EXPECT_EQ(Read(), kManifest);
  EXPECT_TRUE(log_.Contains("AndroidManifest: 'bad name' is not an attribute name"));

  Utils::AddManifestAttributeNew("hardwareAccelerated", "true");
  // The closing ">" in the expected text pins the new attribute to the end of the start tag.
  EXPECT_NE(Read().find(R"(android:allowBackup="false" android:hardwareAccelerated="true">)"),
            std::string::npos);
  EXPECT_TRUE(
      log_.Contains("AndroidManifest: Added hardwareAccelerated:true to AndroiodManifest.xml"));
}

TEST_F(ManifestTest, RemoveAttributeNewRemovesEveryMatchOfEveryApplication) {
  // Three attribute names contain "Backup", spread over two application elements; only the label
  // may remain.
  Write(R"(<manifest xmlns:android="http://schemas.android.com/apk/res/android">
<application android:allowBackup="true" android:fullBackupContent="x" android:label="L" />
<application android:allowBackup="false" /></manifest>)");
  Utils::RemoveManifestAttributeNew("Backup");
  EXPECT_EQ(Read().find("Backup"), std::string::npos) << Read();
  EXPECT_NE(Read().find(R"(android:label="L")"), std::string::npos);
  EXPECT_TRUE(log_.Contains("AndroidManifest: Removed Backup from AndroiodManifest.xml"));
  log_.Clear();
  // A second removal finds no match and must touch neither the file nor the log.
  const std::string before = Read();
  Utils::RemoveManifestAttributeNew("Backup");
  EXPECT_EQ(Read(), before);
  EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(ManifestTest, RemoveAttributeMatchesTheNameExactlyEvenWithQuotes) {
  // Spliced into a query, this name would match every activity and meta-data.
  Utils::RemoveManifestAttribute("x' or 'a'='a");
  // Only the start of "com.game.Main", so an exact comparison finds nothing.
  Utils::RemoveManifestAttribute("com.game");
  EXPECT_EQ(Read(), kManifest);
  EXPECT_TRUE(log_.Lines().empty());

  // A name with a quote removes the first activity and the first meta-data of that name only.
  Utils::RemoveManifestAttribute("it's");
  const std::string after = Read();
  EXPECT_EQ(after.find("it's"), std::string::npos) << after;
  for (const char* kept : {"com.game.Main", "com.ads.KEY", "com.ads.EMPTY", "com.ads.NOVALUE"})
    EXPECT_NE(after.find(kept), std::string::npos) << kept;
  EXPECT_TRUE(log_.Contains("AndroidManifest saved succesfully, Removed Attribute: it's"));
}

TEST_F(ManifestTest, RemoveAttributeTakesAMetaDataInsideTheActivityWithIt) {
  // The activity and the first meta-data named "n" overlap, one lying inside the other, so
  // removing both must not cut into the text that follows.
  Write(R"(<manifest xmlns:android="http://schemas.android.com/apk/res/android"><application>
<activity android:name="n"><meta-data android:name="n" /></activity>
<meta-data android:name="other" /></application></manifest>)");
  Utils::RemoveManifestAttribute("n");
  EXPECT_EQ(Read().find(R"("n")"), std::string::npos) << Read();
  EXPECT_NE(Read().find("other"), std::string::npos);
}

TEST_F(ManifestTest, PackageNameChangesOnlyToADifferentNonEmptyName) {
  EXPECT_EQ(Utils::GetAndroidManifestPackageName(), "com.game.one");
  // The current name and an empty one are both ignored without a log line.
  Utils::UpdateAndroidManifestPackageName("com.game.one");
  Utils::UpdateAndroidManifestPackageName("");
  EXPECT_EQ(Read(), kManifest);
  EXPECT_TRUE(log_.Lines().empty());

  Utils::UpdateAndroidManifestPackageName("com.game.two");
  EXPECT_EQ(Utils::GetAndroidManifestPackageName(), "com.game.two");
  EXPECT_TRUE(log_.Contains("AndroidManifest saved succesfully, New PackageName: com.game.two"));
}

TEST_F(ManifestTest, AMalformedManifestIsOneErrorAndStaysAsItWas) {
  const std::string broken = "<manifest>\n  <application>\n</manifest>\n";
  // Reading and writing operations alike, since each must report the malformed file by itself.
  const std::function<void()> operations[] = {
      [] { Utils::FetchAndroidManifestData("android:name='k'"); },
      [] { Utils::SaveAndroidManifestData("v", "android:name='k'"); },
      [] { Utils::IsAttributionExists("k"); },
      [] { Utils::GetAndroidManifestPackageName(); },
      [] { Utils::AddManifestNode("k", "v"); },
      [] { Utils::AddManifestAttributeNew("k", "v"); },
      [] { Utils::RemoveManifestAttributeNew("k"); },
      [] { Utils::RemoveManifestAttribute("k"); },
      [] { Utils::UpdateAndroidManifestPackageName("p"); },
  };
  for (const auto& [text, line] : {std::pair{broken, 3}, {"<activity />", 1}, {"", 1}}) {
    Write(text);
    for (const auto& operation : operations) {
      // Cleared each time, so the count of one applies to a single operation.
      log_.Clear();
      operation();
      EXPECT_EQ(log_.Lines().size(), 1u) << text;
      // rfind with position 0 matches only at the start, so the line must begin with the path and
      // line number.
      EXPECT_EQ(
          log_.Texts()[0].rfind(Path() + ":" + std::to_string(line) + ": malformed manifest", 0),
          0u)
          << log_.Texts()[0];
      EXPECT_EQ(Read(), text);
    }
  }
}

TEST_F(ManifestTest, AFailedWriteLeavesTheManifestAsItWas) {
  const AndroidManifestFile file(Path());
  ManifestStatus status;
  {
    // The sample manifest is far longer than 64 characters, so the write cannot complete. The
    // inner block ends the limit before the checks run.
    const sky_test::FileSizeLimit fullDisk(64);
    status = file.UpdatePackageName("com.game.two").status;
  }
  EXPECT_EQ(status, ManifestStatus::WriteFailed);
  EXPECT_EQ(Read(), kManifest);
  // The failed write must also clean up after itself.
  EXPECT_EQ(FilesBesideManifest(), 0u);
  ASSERT_EQ(log_.Lines().size(), 1u);
  EXPECT_NE(log_.Lines()[0].text.find(Path() + ": cannot write the manifest (File too large)"),
            std::string::npos)
      << log_.Lines()[0].text;
}

TEST_F(ManifestTest, AValueXmlCannotHoldIsRefusedAndTheManifestStaysAsItWas) {
  const AndroidManifestFile file(Path());
  EXPECT_EQ(file.AddNode("com.game.Key", std::string("a\x01b")).status,
            ManifestStatus::BadArgument);
  EXPECT_EQ(file.UpdatePackageName(std::string("com.game\x1f")).status,
            ManifestStatus::BadArgument);
  EXPECT_EQ(Read(), kManifest);
  // One line for each refused call, with the path but without the value.
  EXPECT_EQ(log_.CountOf("AndroidManifest: a value holds a control character XML cannot store; " +
                         Path() + " is unchanged"),
            2u);
  // Tab and line breaks are characters XML keeps.
  EXPECT_EQ(file.AddNode("com.game.Key", "a\tb").status, ManifestStatus::Done);
}

TEST_F(ManifestTest, SavingThroughALinkKeepsTheLink) {
  const fs::path real = root_ / "real.xml";
  fs::rename(Path(), real);
  // The manifest path is now a link to a file in another folder. Replacing the path itself on save
  // would turn the link into a plain file.
  fs::create_symlink(real, Path());
  EXPECT_EQ(AndroidManifestFile(Path()).UpdatePackageName("com.game.two").status,
            ManifestStatus::Done);
  EXPECT_TRUE(fs::is_symlink(Path()));
  EXPECT_NE(Read().find("com.game.two"), std::string::npos);
}

TEST_F(ManifestTest, StatusesTellWhatHappened) {
  const AndroidManifestFile file(Path());
  // The status separates what the returned text cannot: an empty value that was found is Done, a
  // name that was not found is NothingMatched.
  EXPECT_EQ(file.FetchData(ManifestSelection::Named("com.ads.EMPTY")).status, ManifestStatus::Done);
  EXPECT_EQ(file.FetchData(ManifestSelection::Named("nothing")).status,
            ManifestStatus::NothingMatched);
  EXPECT_EQ(file.RemoveNamedElements("nothing").status, ManifestStatus::NothingMatched);
  // An XML name cannot start with a digit.
  EXPECT_EQ(file.AddAttribute("1x", "v").status, ManifestStatus::BadArgument);
  EXPECT_EQ(AndroidManifestFile(Path() + ".none").PackageName().status, ManifestStatus::Missing);
  EXPECT_TRUE(log_.Contains("AndroidManifest: no manifest file " + Path() + ".none"));
}

}  // namespace
