/*
 * Runs the built program's `manifest` command through the shell and checks its exit code, its two
 * output streams and the bytes of the file it worked on. A test edits a temporary copy, made anew
 * from the repository's manifest before it starts, so no edit carries over to the next test. The
 * tests agree on the exit codes: 0 when the file is as asked, 1 for a malformed manifest, 2 for a
 * command line or file path that cannot be used, and 3 when the file has no place for the request,
 * such as an unknown name or one already taken. Wherever a run is refused, the tests that compare
 * the file expect it byte for byte as before.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "tests/TestFolder.h"

namespace {

namespace fs = std::filesystem;

// What one run left behind. `code` stays -1 when the shell could not be started or did not exit
// normally, a value no test expects.
struct ManifestRun {
  int code;
  std::string out;
  std::string err;
};

// Reads in binary mode so that CRLF and a byte-order mark reach the comparison unchanged. A file
// that cannot be opened gives an empty string, not an error.
std::string Slurp(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ManifestCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folders must exist before the copy, as copy_file creates none. They repeat the
    // repository's layout below `assets`, which the test of `--assets` depends on.
    fs::create_directories(dir_ / "assets/Plugins/Android");
    fs::copy_file(Shipped(), Copy());
  }

  // Tests only read or copy from this path. Edits go to Copy().
  static fs::path Shipped() {
    return fs::path(SKYRAMP_SOURCE_DIR) / "assets/Plugins/Android/AndroidManifest.xml";
  }
  fs::path Copy() const { return dir_ / "assets/Plugins/Android/AndroidManifest.xml"; }
  static fs::path Fixture(const std::string& name) {
    return fs::path(SKYRAMP_SOURCE_DIR) / "tests/fixtures/manifests" / name;
  }
  // SetUp has already put a manifest at the target, and a loop of cases comes here again and
  // again, so without overwrite_existing copy_file would throw.
  void CopyFixture(const std::string& name) const {
    fs::copy_file(Fixture(name), Copy(), fs::copy_options::overwrite_existing);
  }

  // skyramp manifest --file COPY ARGS (or exactly ARGS when `onCopy` is false).
  ManifestRun Run(const std::string& args, bool onCopy = true) const {
    // popen gives back only standard output, so standard error takes the way through a file. The
    // shell truncates it at each run, which keeps one run's messages out of the next.
    const fs::path err = dir_ / "stderr.txt";
    // `args` goes into the command as it is and the shell splits it, so a caller has to quote a
    // value that holds spaces or shell characters. The paths get their single quotes here.
    const std::string command = std::string(SKYRAMP_BINARY) + " " +
                                (onCopy ? "manifest --file '" + Copy().string() + "' " : "") +
                                args + " 2>'" + err.string() + "'";
    ManifestRun run{-1, "", ""};
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    // Output longer than the buffer arrives in pieces that are joined again, so its size sets no
    // limit on a line.
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) run.out += buffer;
    // pclose waits for the command to end. Only after it are the exit status known, the error file
    // complete and an edit finished.
    const int status = pclose(pipe);
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.err = Slurp(err);
    return run;
  }

  // Has to stand before `dir_`: members are initialised in the order of their declaration, and
  // `dir_` takes its value from this one.
  skyramp_test::TestFolder folder_{"skyramp-manifest-cmd"};
  const fs::path dir_ = folder_.Path();
};

TEST_F(ManifestCommand, ReadsTheShippedManifest) {
  const std::string before = Slurp(Shipped());
  // With no `--file` the command picks its default file, which has to be the shipped manifest for
  // this package name to come out.
  const ManifestRun package = Run("manifest package", false);
  EXPECT_EQ(package.code, 0) << package.err;
  EXPECT_EQ(package.out, "com.skyramp.game\n");
  // The ads SDK key is filled into a build's copy, never into the repository's file.
  const ManifestRun key = Run("manifest get com.skyramp.ads.SDK_KEY", false);
  EXPECT_EQ(key.code, 0) << key.err;
  // A key that is there with an empty value still prints its line end and exits with 0. A key that
  // is absent prints nothing and exits with 3, as the steps of the next test show.
  EXPECT_EQ(key.out, "\n");
  EXPECT_EQ(Slurp(Shipped()), before);
}

TEST_F(ManifestCommand, EditsACopyVerbByVerb) {
  struct Step {
    std::string args;
    int code;
    std::string out;
  };
  // The steps share one file, so their order matters: the second `add` is refused because of the
  // first, and the `get` after it still reads 42, which shows that the refusal changed nothing.
  // `Backup` is refused while `allowBackup` is there because attribute names are matched by a part
  // of the name.
  const Step steps[] = {
      {"set com.skyramp.ads.SDK_KEY -key_1", 0, ""},  // values may start with '-'
      {"get com.skyramp.ads.SDK_KEY", 0, "-key_1\n"},
      {"set com.skyramp.ads.SDK_KEY -key_1", 0, ""},  // already so
      {"set no.such.name v", 3, ""},
      {"add com.social.APP_ID 42", 0, ""},
      {"add com.social.APP_ID 43", 3, ""},  // the name occurs already
      {"get com.social.APP_ID", 0, "42\n"},
      {"add-attribute allowBackup false", 0, ""},
      {"add-attribute Backup true", 3, ""},
      {"remove-attribute allowBackup", 0, ""},
      {"remove-attribute allowBackup", 3, ""},
      {"remove com.social.APP_ID", 0, ""},
      {"get com.social.APP_ID", 3, ""},
      {"package com.skyramp.other", 0, ""},
      {"package", 0, "com.skyramp.other\n"},
      {"remove com.skyramp.game.SkyrampActivity", 0, ""},
      {"remove com.skyramp.game.SkyrampActivity", 3, ""},
  };
  for (const Step& step : steps) {
    const ManifestRun run = Run(step.args);
    // The checks do not stop the loop, so after one failed step the later ones may fail merely as
    // a consequence. Read the first failure first.
    EXPECT_EQ(run.code, step.code) << step.args << "\n" << run.err;
    EXPECT_EQ(run.out, step.out) << step.args;
  }
  const std::string edited = Slurp(Copy());
  EXPECT_EQ(edited.find("SkyrampActivity"), std::string::npos);
  EXPECT_EQ(edited.find("LAUNCHER"), std::string::npos) << "it goes with its activity";
  // The removal must take the activity with all it encloses, yet leave the attributes of the
  // application around it.
  EXPECT_NE(edited.find(R"(android:label="Skyramp")"), std::string::npos);
}

TEST_F(ManifestCommand, ANameWithQuotesIsOnlyItself) {
  const std::string before = Slurp(Copy());
  // The double quotes are for the shell, which hands over x' or 'a'='a as one argument. Pasted
  // between single quotes into a query, it would turn the condition into one that is true for
  // every element, and `remove` would then delete something. Exit code 3 shows that it was
  // compared as a plain name.
  const ManifestRun run = Run(R"(remove "x' or 'a'='a")");
  EXPECT_EQ(run.code, 3) << run.err;
  const ManifestRun get = Run(R"(get "x' or 'a'='a")");
  EXPECT_EQ(get.code, 3);
  EXPECT_EQ(Slurp(Copy()), before);
}

TEST_F(ManifestCommand, ExitCodesForBadFilesAndCommandLines) {
  // `<application>` is still open when `</manifest>` comes on the third line, hence the 3 in the
  // expected message.
  const std::string broken = "<manifest>\n<application>\n</manifest>\n";
  // The stream is a temporary that closes at the end of this statement, so the text is on disk
  // before the command runs.
  std::ofstream(Copy(), std::ios::binary) << broken;
  // Reading and editing verbs alike must fail at parsing, before their own argument matters: `k`
  // is not in the file, yet the code is 1 and not 3.
  for (const char* args : {"package new.name", "get k", "add k v", "remove k"}) {
    const ManifestRun run = Run(args);
    EXPECT_EQ(run.code, 1) << args;
    EXPECT_EQ(run.err,
              "[error] " + Copy().string() + ":3: malformed manifest: Start-end tags mismatch\n")
        << args;
  }
  EXPECT_EQ(Slurp(Copy()), broken);

  const std::string missing = "manifest --file '" + (dir_ / "none.xml").string() + "' ";
  // In turn: a file that is not there, no verb, an unknown verb, too few arguments, too many, an
  // empty name, and an option without its value. The literals are wrapped in std::string because
  // the elements of a braced list in a range-for must have one type.
  for (const std::string& args :
       {missing + "package", std::string("manifest"), std::string("manifest fly k"),
        std::string("manifest get"), std::string("manifest get a b"),
        std::string("manifest remove ''"), std::string("manifest --file")}) {
    const ManifestRun run = Run(args, false);
    EXPECT_EQ(run.code, 2) << args;
    EXPECT_FALSE(run.err.empty()) << args;
    EXPECT_TRUE(run.out.empty()) << args;
  }
}

// Each case edits a copy of a fixture. The file must then be the fixture with each `before`
// (found exactly once) replaced by its `after`, every other byte as it was.
TEST_F(ManifestCommand, AnEditChangesNothingButItself) {
  using Changes = std::vector<std::pair<std::string, std::string>>;
  // An empty `changes` demands the fixture byte for byte. That covers the refused edits and also a
  // `set` to the value already there, which exits with 0.
  struct Case {
    std::string fixture;
    std::string args;
    int code;
    Changes changes;
  };
  // Expected in bare.xml when an edit writes an `android:` name, as the prefix is not declared
  // there. `package` has no prefix, so that edit must not bring the declaration in. The leading
  // space separates it from the tag name.
  const std::string ns = R"( xmlns:android="http://schemas.android.com/apk/res/android")";
  // New text follows the style around it. An added attribute comes last in its tag, on a line of
  // its own in studio.xml but on the same line in bom-crlf-tabs.xml. An added element takes its
  // neighbours' indentation and line ends. Escapes fit the quotes in use: k&<"1 becomes
  // k&amp;&lt;&quot;1 between double quotes, and the apostrophe in com.o'k becomes &apos; between
  // single ones.
  const Case cases[] = {
      // A manifest as an IDE writes it: LF, four spaces, attributes on lines of their own.
      {"studio.xml",
       R"(set com.example.ads.APP_KEY 'k&<"1')",
       0,
       {{R"(android:value="" />)", R"(android:value="k&amp;&lt;&quot;1" />)"}}},
      {"studio.xml", "set com.example.build.FLAVOR free", 0, {}},
      {"studio.xml",
       "add com.social.APP_ID 42",
       0,
       {{"\"free\" />\n\n    </application>",
         "\"free\" />\n        <meta-data android:name=\"com.social.APP_ID\" "
         "android:value=\"42\" />\n\n    </application>"}}},
      {"studio.xml",
       "add-attribute hardwareAccelerated true",
       0,
       {{R"(tools:targetApi="31">)",
         "tools:targetApi=\"31\"\n        android:hardwareAccelerated=\"true\">"}}},
      {"studio.xml",
       "remove-attribute Backup",
       0,
       {{"\n        android:allowBackup=\"true\"\n"
         "        android:fullBackupContent=\"@xml/backup_rules\"",
         ""}}},
      {"studio.xml",
       "remove com.example.racer.SettingsActivity",
       0,
       {{"        <activity\n            android:name=\"com.example.racer.SettingsActivity\"\n"
         "            android:exported=\"false\" />\n",
         ""}}},
      {"studio.xml",
       "remove com.example.racer.MainActivity",
       0,
       {{"        <activity\n            android:name=\"com.example.racer.MainActivity\"\n"
         "            android:exported=\"true\"\n"
         "            android:screenOrientation=\"portrait\">\n"
         "            <intent-filter>\n"
         "                <action android:name=\"android.intent.action.MAIN\" />\n\n"
         "                <category android:name=\"android.intent.category.LAUNCHER\" />\n"
         "            </intent-filter>\n"
         "        </activity>\n",
         ""}}},
      {"studio.xml", "remove com.example.billing.KEY", 3, {}},
      {"studio.xml",
       "package com.example.racer.pro",
       0,
       {{R"(package="com.example.racer">)", R"(package="com.example.racer.pro">)"}}},
      // Byte-order mark, CRLF, tabs, processing instructions, entity references, and a comment
      // holding sample tags, which are not elements.
      {"bom-crlf-tabs.xml",
       "set com.example.tabs.KEY new",
       0,
       {{R"(android:value="old")", R"(android:value="new")"}}},
      {"bom-crlf-tabs.xml",
       "add com.sample.KEY fresh",
       0,
       {{"\"old\" />\r\n\t</application>",
         "\"old\" />\r\n\t\t<meta-data android:name=\"com.sample.KEY\" android:value=\"fresh\" "
         "/>\r\n\t</application>"}}},
      {"bom-crlf-tabs.xml",
       "add-attribute debuggable false",
       0,
       {{R"(android:icon="@drawable/icon">)",
         R"(android:icon="@drawable/icon" android:debuggable="false">)"}}},
      {"bom-crlf-tabs.xml",
       "remove com.example.tabs.CHANNEL",
       0,
       {{"\t\t<meta-data android:name=\"com.example.tabs.CHANNEL\" "
         "android:value=\"web&amp;store\" />\r\n",
         ""}}},
      {"bom-crlf-tabs.xml",
       "remove-attribute label",
       0,
       {{R"( android:label="Tom &amp; Jerry&#x2019;s")", ""}}},
      {"bom-crlf-tabs.xml", "remove com.sample.Activity", 3, {}},
      {"bom-crlf-tabs.xml", "get com.sample.KEY", 3, {}},
      // A library's manifest: single quotes, two spaces, no <application>.
      {"library.xml", "add com.k v", 3, {}},
      {"library.xml", "add-attribute debuggable false", 3, {}},
      {"library.xml",
       R"(package "com.o'k")",
       0,
       {{"package='com.example.physics'>", "package='com.o&apos;k'>"}}},
      // No namespace, no package, an empty application written as one tag.
      {"bare.xml",
       "add com.k v",
       0,
       {{"<manifest>", "<manifest" + ns + ">"},
        {"  <application/>",
         "  <application>\n    <meta-data android:name=\"com.k\" android:value=\"v\" />\n"
         "  </application>"}}},
      {"bare.xml",
       "add-attribute debuggable true",
       0,
       {{"<manifest>", "<manifest" + ns + ">"},
        {"<application/>", R"(<application android:debuggable="true"/>)"}}},
      {"bare.xml", "package com.new", 0, {{"<manifest>", R"(<manifest package="com.new">)"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fixture + ": " + c.args);
    // Each case starts from its own fresh fixture, so unlike the verb-by-verb steps these cases
    // can be reordered or removed freely.
    CopyFixture(c.fixture);
    std::string expected = Slurp(Fixture(c.fixture));
    // The replacements are applied one after another, so a later `before` is looked up in text
    // that already holds the earlier changes.
    for (const auto& [before, after] : c.changes) {
      const auto at = expected.find(before);
      // A text not found has to stop the test here: `at + 1` would wrap round to 0 and `replace`
      // would throw. Stopping also skips the cases that follow.
      ASSERT_NE(at, std::string::npos) << before;
      ASSERT_EQ(expected.find(before, at + 1), std::string::npos) << before;
      expected.replace(at, before.size(), after);
    }
    const ManifestRun run = Run(c.args);
    EXPECT_EQ(run.code, c.code) << run.err;
    EXPECT_EQ(Slurp(Copy()), expected);
  }
}

TEST_F(ManifestCommand, ContentOutsideTheRootElementIsMalformed) {
  const std::pair<std::string, int> documents[] = {
      {"<manifest/><extra/>", 1},
      {"<manifest>\n</manifest>\ntext\n", 3},
      {"<manifest/>\n<!-- fine -->\n<extra/>\n", 3},
      {std::string("<manifest/>\0<extra/>", 20), 1},
      {"<manifest/>]]>", 1},
      {"text<manifest/>", 1},
  };
  for (const auto& [text, line] : documents) {
    std::ofstream(Copy(), std::ios::binary | std::ios::trunc) << text;
    for (const char* args : {"package new.name", "add k v", "get k"}) {
      const ManifestRun run = Run(args);
      EXPECT_EQ(run.code, 1) << args << ": " << text;
      // Searching backwards from position 0 tests only the start of the text. The second document
      // also contains "text", but later, so it rightly counts as "after".
      const std::string where = text.rfind("text", 0) == 0 ? "before" : "after";
      EXPECT_EQ(run.err, "[error] " + Copy().string() + ":" + std::to_string(line) +
                             ": malformed manifest: content " + where + " the root element\n")
          << text;
    }
    EXPECT_EQ(Slurp(Copy()), text);
  }
}

TEST_F(ManifestCommand, AddAttributeTakesOnlyNamesEveryXmlParserReads) {
  const std::string before = Slurp(Copy());
  // Some literals are split because a hex escape takes in every hex digit that follows: "\xB7a"
  // would be read as one escape and not as a byte and the letter a.
  for (const std::string name : {
           "\xC2\xB7"
           "a",  // U+00B7 may not start a name
           "\xCC\x80"
           "a",  // U+0300 neither
           "\xE2\x80\xBF"
           "a",                   // nor U+203F
           "a\xF0\x9F\x98\x80",   // beyond the BMP
           "\xF0\x90\x80\x80",    // beyond the BMP, though a name start in XML's fifth edition
           "a\xFF", "a\xC0\xAF",  // not UTF-8, an overlong form
           "a\xED\xA0\x80",       // an encoded surrogate
           "a:b", "a b", "1a", "-a", "a\xE2\x80\x8B",  // U+200B is no name character
       }) {
    const ManifestRun run = Run("add-attribute '" + name + "' v");
    // A bad name counts as a command line error, so the code is 2 and the message names neither
    // path nor line.
    EXPECT_EQ(run.code, 2) << name;
    EXPECT_EQ(run.err, "[error] AndroidManifest: '" + name + "' is not an attribute name\n");
  }
  EXPECT_EQ(Slurp(Copy()), before);

  // The characters refused above as a first letter, U+00B7, U+0300 and U+203F, are accepted here
  // after an "a".
  for (const std::string name : {"\xC3\xA9t\xC3\xA9",
                                 "a\xC2\xB7"
                                 "b",
                                 "a\xCC\x80",
                                 "a\xE2\x80\xBF"
                                 "b",
                                 "_x", "x-1.y", "\xE4\xB8\xAD"}) {
    // Starts over for each name, so that the attributes added before cannot affect the next one.
    fs::copy_file(Shipped(), Copy(), fs::copy_options::overwrite_existing);
    const ManifestRun run = Run("add-attribute '" + name + "' v");
    EXPECT_EQ(run.code, 0) << name << run.err;
    // The closing `>` in the searched text also proves that the new attribute is the last of its
    // tag.
    EXPECT_NE(Slurp(Copy()).find(" android:" + name + "=\"v\">"), std::string::npos) << name;
  }
}

TEST_F(ManifestCommand, TheDefaultFileFollowsTheAssetsFolder) {
  // `--assets` stands before the command and moves the default file to
  // Plugins/Android/AndroidManifest.xml below the given folder. No `--file` is passed, so the
  // changed copy proves that the path came from there.
  const ManifestRun set =
      Run("--assets '" + (dir_ / "assets").string() + "' manifest package com.from.assets", false);
  EXPECT_EQ(set.code, 0) << set.err;
  EXPECT_NE(Slurp(Copy()).find(R"(package="com.from.assets")"), std::string::npos);
  EXPECT_EQ(Slurp(Shipped()).find("com.from.assets"), std::string::npos);
}

}  // namespace
