/*
 * Writes preferences to a JSON file in a temporary folder and reads them back through a second
 * object, since loading happens in the constructor. Saving happens either in an explicit Save or
 * in the destructor, which is why many tests close an inner scope before they look at the file
 * again. The fixture supplies the path and captures the log, so a test can count warnings as well
 * as values. The later tests leave the fixture aside and override environment variables to check
 * where the default file goes.
 */
#include "engine/prefs/preferences.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/core/log.h"
#include "support/temp_dir.h"

namespace dm {
namespace {

std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class PreferencesTest : public ::testing::Test {
protected:
    // The fixture creates none of these folders itself, so a test that starts with Save also
    // checks that missing parent folders are no obstacle.
    std::filesystem::path File() const { return dir.Path() / "config" / "drossmoor" / "prefs.json"; }

    // Fixture members outlive the locals of a test body, so a Preferences destructor that saves or
    // warns at the end of a test still has its folder and its log capture.
    test::TempDir dir;
    log::LogCapture logs;
};

TEST_F(PreferencesTest, ValuesOfEveryTypeSurviveASaveAndALoad) {
    {
        Preferences prefs(File());
        prefs.SetString("LastServer", "Europe");
        prefs.SetString("Aria_skillbar_3", "");
        prefs.SetString("greeting", "Grüße, 世界");
        prefs.SetInt("qualityLevel", 3);
        // 2^40 is 1099511627776, which is lost if the value passes through a 32-bit integer
        // anywhere on the way.
        prefs.SetInt("big", int64_t(1) << 40);
        prefs.SetFloat("musicVolume", 0.25);
        prefs.SetFloat("whole", 2.0);
        prefs.SetBool("muted", true);
        ASSERT_TRUE(prefs.Save());
        EXPECT_FALSE(prefs.HasUnsavedChanges());
    }
    Preferences again(File());
    EXPECT_EQ(again.Size(), 8u);
    EXPECT_EQ(again.GetString("LastServer"), "Europe");
    // An empty string is a stored value, not a missing one: Has must be true, and the getter must
    // return "" rather than its fallback.
    EXPECT_TRUE(again.Has("Aria_skillbar_3"));
    EXPECT_EQ(again.GetString("Aria_skillbar_3", "fallback"), "");
    EXPECT_EQ(again.GetString("greeting"), "Grüße, 世界");
    EXPECT_EQ(again.GetInt("qualityLevel"), 3);
    EXPECT_EQ(again.GetInt("big"), int64_t(1) << 40);
    EXPECT_DOUBLE_EQ(again.GetFloat("musicVolume"), 0.25);
    EXPECT_DOUBLE_EQ(again.GetFloat("whole", -1), 2.0);  // stays a float, not an int
    EXPECT_TRUE(again.GetBool("muted"));
    EXPECT_EQ(logs.Count(spdlog::level::warn), 1u);  // the first construction found no file
}

// One row gives the results of all four getters for a single key. At most one column holds the
// stored value; the others hold the fallbacks the test passes in.
struct TypeCase {
    const char* key;
    std::string asString;
    int64_t asInt;
    double asFloat;
    bool asBool;
};

class TypedGetTest : public PreferencesTest, public ::testing::WithParamInterface<TypeCase> {};

// Getters do not convert. The string "7" read as an int gives -1, and the int 7 read as a float
// gives -1 too, not 7.0. Each fallback differs from the stored value of its own type, so the
// result shows which of the two came back.
TEST_P(TypedGetTest, AGetterOfAnotherTypeGivesTheFallback) {
    Preferences prefs(File());
    prefs.SetString("s", "7");
    prefs.SetInt("i", 7);
    prefs.SetFloat("f", 7.5);
    prefs.SetBool("b", true);
    const TypeCase& c = GetParam();
    EXPECT_EQ(prefs.GetString(c.key, "none"), c.asString);
    EXPECT_EQ(prefs.GetInt(c.key, -1), c.asInt);
    EXPECT_DOUBLE_EQ(prefs.GetFloat(c.key, -1), c.asFloat);
    EXPECT_EQ(prefs.GetBool(c.key, false), c.asBool);
}

INSTANTIATE_TEST_SUITE_P(Types, TypedGetTest,
                         ::testing::Values(TypeCase{"s", "7", -1, -1, false}, TypeCase{"i", "none", 7, -1, false},
                                           TypeCase{"f", "none", -1, 7.5, false}, TypeCase{"b", "none", -1, -1, true},
                                           TypeCase{"missing", "none", -1, -1, false}));

TEST_F(PreferencesTest, AMissingFileGivesEmptyPreferencesAndOneWarning) {
    Preferences prefs(File());
    EXPECT_EQ(prefs.Size(), 0u);
    EXPECT_EQ(prefs.GetString("charFirstLogin", "null"), "null");
    EXPECT_EQ(logs.Count(spdlog::level::warn), 1u);
    EXPECT_FALSE(std::filesystem::exists(File()));  // nothing is written until there is something to keep
}

class CorruptFileTest : public PreferencesTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(CorruptFileTest, GivesEmptyPreferencesOneWarningAndIsReplacedOnSave) {
    // The file has to be in place before the object is built, because the constructor reads it.
    dir.Write("config/drossmoor/prefs.json", GetParam());
    {
        Preferences prefs(File());
        EXPECT_EQ(prefs.Size(), 0u);
        EXPECT_EQ(logs.Count(spdlog::level::warn), 1u);
        prefs.SetInt("qualityLevel", 1);
        ASSERT_TRUE(prefs.Save());
    }
    Preferences again(File());
    EXPECT_EQ(again.GetInt("qualityLevel"), 1);
}

// Text that is valid JSON is still refused when its root is not an object, as with the array, the
// string and 42. The last row starts with a complete object, yet its "a" is not kept either. The
// row with a leading zero byte needs the explicit length of 4, since a plain C string would end at
// that byte and be empty.
INSTANTIATE_TEST_SUITE_P(Contents, CorruptFileTest,
                         ::testing::Values("", "not json", "{\"LastServer\": ", "[1, 2, 3]", "\"text\"", "42",
                                           std::string("\x00\xff\xfe{", 4), "{\"a\": 1} trailing"));

// Three of the five entries are skipped (a list, an object and a null), but they share a single
// warning, and the good entries around them survive.
TEST_F(PreferencesTest, ValuesThatAreNoScalarAreSkippedWithOneWarning) {
    dir.Write("config/drossmoor/prefs.json",
              R"({"keep": "yes", "list": [1], "obj": {"a": 1}, "nothing": null, "n": 4})");
    Preferences prefs(File());
    EXPECT_EQ(prefs.Size(), 2u);
    EXPECT_EQ(prefs.GetString("keep"), "yes");
    EXPECT_EQ(prefs.GetInt("n"), 4);
    EXPECT_EQ(logs.Count(spdlog::level::warn), 1u);
}

TEST_F(PreferencesTest, SavingReplacesTheFileWholeAndLeavesNoTemporaryFile) {
    Preferences prefs(File());
    // The first save is much longer than the second. Writing over the old bytes without cutting
    // the file short would leave a tail of x behind, which the search below would find.
    prefs.SetString("a", std::string(10000, 'x'));
    ASSERT_TRUE(prefs.Save());
    prefs.Remove("a");
    prefs.SetString("b", "short");
    ASSERT_TRUE(prefs.Save());
    EXPECT_EQ(ReadFile(File()).find("xxxx"), std::string::npos);
    size_t files = 0;
    // Any leftover beside the preferences file fails twice here, by its name and by the count.
    for (const auto& entry : std::filesystem::directory_iterator(File().parent_path())) {
        ++files;
        EXPECT_EQ(entry.path().filename(), "prefs.json");
    }
    EXPECT_EQ(files, 1u);
}

TEST_F(PreferencesTest, AFailedSaveKeepsTheOldFileAndWarns) {
    dir.Write("config/drossmoor/prefs.json", R"({"old": 1})");
    Preferences prefs(File());
    // The folder becomes a file, so nothing can be written into it.
    std::filesystem::path blocked = dir.Path() / "blocked";
    dir.Write("blocked", "a file, not a folder");
    Preferences elsewhere(blocked / "prefs.json");
    elsewhere.SetBool("x", true);
    // Building the object on a path without a readable file may already have logged, so the log is
    // emptied to count what Save alone reports.
    logs.Clear();
    EXPECT_FALSE(elsewhere.Save());
    EXPECT_EQ(logs.Count(spdlog::level::warn), 1u);
    EXPECT_TRUE(elsewhere.HasUnsavedChanges());  // its destructor tries once more, and warns once more

    // A file that cannot be renamed over (a folder stands in its place) stays as it was.
    std::filesystem::create_directories(dir.Path() / "dirfile" / "prefs.json" / "inside");
    Preferences shadowed(dir.Path() / "dirfile" / "prefs.json");
    shadowed.SetInt("y", 1);
    EXPECT_FALSE(shadowed.Save());
    EXPECT_TRUE(std::filesystem::is_directory(dir.Path() / "dirfile" / "prefs.json" / "inside"));
    // The file is compared byte for byte. The object loaded from it was never changed, so nothing
    // has rewritten it in another layout.
    EXPECT_EQ(ReadFile(File()), R"({"old": 1})");
}

TEST_F(PreferencesTest, UnsavedChangesAreSavedWhenThePreferencesGo) {
    {
        Preferences prefs(File());
        // There is no call to Save here: the end of the scope is what writes the file.
        prefs.SetString("LastServer", "Local");
    }
    Preferences again(File());
    EXPECT_EQ(again.GetString("LastServer"), "Local");
}

TEST_F(PreferencesTest, SettingTheSameValueIsNoChangeAndNonFiniteFloatsAreRefused) {
    dir.Write("config/drossmoor/prefs.json", R"({"q": 1})");
    Preferences prefs(File());
    // The value equals the one loaded from the file, so the object must compare before it marks
    // itself as changed.
    prefs.SetInt("q", 1);
    EXPECT_FALSE(prefs.HasUnsavedChanges());
    // JSON has no number for NaN or infinity. A refused value leaves no key behind and does not
    // count as a change.
    prefs.SetFloat("v", std::nan(""));
    prefs.SetFloat("w", INFINITY);
    EXPECT_FALSE(prefs.Has("v"));
    EXPECT_FALSE(prefs.Has("w"));
    EXPECT_FALSE(prefs.HasUnsavedChanges());
}

TEST_F(PreferencesTest, TextThatIsNotUtf8IsStoredWithReplacementsInsteadOfFailing) {
    Preferences prefs(File());
    prefs.SetString("name", "bad\xff");
    EXPECT_TRUE(prefs.Save());
    Preferences again(File());
    EXPECT_TRUE(again.Has("name"));
    // The byte 0xFF never occurs in UTF-8, so it cannot be stored as it is. Searching backwards
    // from position 0 can match only at the start, so this checks the prefix and leaves the
    // replacement open.
    EXPECT_EQ(again.GetString("name").rfind("bad", 0), 0u);
}

// Restores an environment variable when the test ends.
class ScopedEnv {
public:
    // The name is kept as a pointer, so it must outlive the object, as a string literal does. A
    // null value removes the variable for the duration of the scope.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied because a later setenv may invalidate the pointer that getenv
        // returned.
        if (const char* old = std::getenv(name)) old_ = old;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

private:
    const char* name_;
    // Empty means the variable did not exist, so the destructor removes it again instead of
    // setting it to an empty string.
    std::optional<std::string> old_;
};

// An absolute XDG_CONFIG_HOME wins; a relative or absent one falls back to .config under HOME.
// Each case has its own block so that its overrides are undone before the next begins.
TEST(PreferencesPathTest, UsesXdgConfigHomeThenHome) {
    {
        ScopedEnv xdg("XDG_CONFIG_HOME", "/xdg/conf");
        ScopedEnv home("HOME", "/home/player");
        EXPECT_EQ(Preferences::DefaultPath(), "/xdg/conf/drossmoor/prefs.json");
    }
    {
        ScopedEnv xdg("XDG_CONFIG_HOME", "relative/is/ignored");
        ScopedEnv home("HOME", "/home/player");
        EXPECT_EQ(Preferences::DefaultPath(), "/home/player/.config/drossmoor/prefs.json");
    }
    {
        ScopedEnv xdg("XDG_CONFIG_HOME", nullptr);
        ScopedEnv home("HOME", "/home/player");
        EXPECT_EQ(Preferences::DefaultPath(), "/home/player/.config/drossmoor/prefs.json");
    }
}

TEST(PreferencesPathTest, TheDefaultConstructorUsesTheConfigurationFolder) {
    test::TempDir dir;
    log::LogCapture logs;
    // This must come before the Preferences below is built, or the test would read and write the
    // real configuration of whoever runs it.
    ScopedEnv xdg("XDG_CONFIG_HOME", dir.Path().c_str());
    {
        Preferences prefs;
        EXPECT_EQ(prefs.Path(), dir.Path() / "drossmoor" / "prefs.json");
        prefs.SetBool("seen", true);
    }
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "drossmoor" / "prefs.json"));
}

}  // namespace
}  // namespace dm
