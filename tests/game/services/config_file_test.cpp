// The services' configuration file: what a mistyped or hostile file does to a launch.

#include <fstream>
#include <sstream>

#include "tests/game/services/services_fixture.h"

namespace busway::testing {
namespace {

// Writes altered configurations to the test's own directory and points the "config" setting at
// them. The setting has to be in place before Boot, which reads it.
class ConfigFileTest : public ServicesTest {
 protected:
  // The shipped configuration with one member's text replaced.
  void UseConfigWith(const std::string& member, const std::string& value) {
    std::ifstream in(source_ + "/data/config.json");
    std::stringstream ss;
    ss << in.rdbuf();
    std::string text = ss.str();
    // The key includes the opening quote of the value, so this finds text members written with
    // exactly one space after the colon. The new value goes in without escaping.
    std::string key = "\"" + member + "\": \"";
    size_t at = text.find(key);
    ASSERT_NE(at, std::string::npos);
    at += key.size();
    text.replace(at, text.find('"', at) - at, value);
    // The temporary stream closes at the end of this statement, so the file is complete before a
    // launch reads it.
    std::ofstream(dir_.File("config.json")) << text;
    Application::set_setting("config", dir_.File("config.json"));
  }
};

TEST_F(ConfigFileTest, AMistypedSceneNameIsNamedAndTheRosterNameUsed) {
  const struct {
    const char* member;
    const char* typo;
    const char* used;
  } cases[] = {{"SplashSceneName", "FirstRn", "FirstRun"}, {"MainMenuSceneName", "Main Menu", "MainMenu"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.member);
    Restart();
    UseConfigWith(c.member, c.typo);
    // Open adverts off: the first scene is left at once for the main menu.
    Boot([](CSUtility& u) { u.EnableOpenAds = false; });
    RunFor(1.0);
    EXPECT_TRUE(Logged(std::string("member \"") + c.member + "\" names no scene of the game (\"" + c.typo +
                       "\"); using \"" + c.used + "\""));
    // Index 1 is the main menu, reached in both cases although one name in the file was wrong.
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 1) << "the game stayed on the first screen";
  }
}

TEST_F(ConfigFileTest, AnUnusableFileKeepsTheBuiltInValues) {
  // Opening a FIFO for reading blocks until a writer comes, so a loader that did not check the
  // file type would hang the launch.
  ASSERT_EQ(mkfifo(dir_.File("fifo.json").c_str(), 0600), 0);
  // A parser that recurses once per bracket could run out of stack on 100000 levels.
  std::ofstream(dir_.File("deep.json")) << std::string(100000, '[') + std::string(100000, ']');
  // 1e400 is beyond the largest double, about 1.8e308.
  std::ofstream(dir_.File("overflow.json")) << R"({"adTimerInter": 1e400})";
  const std::pair<const char*, const char*> cases[] = {
      {"fifo.json", "cannot be read (not a regular file)"},
      {"deep.json", "nested deeper than 8 levels"},
      {"overflow.json", "adTimerInter: number overflow"},
  };
  for (auto& [file, says] : cases) {
    SCOPED_TRACE(file);
    Restart();
    Application::set_setting("config", dir_.File(file));
    CSUtility* s = Boot([](CSUtility& u) { u.EnableOpenAds = false; });
    EXPECT_TRUE(Logged(says));
    EXPECT_EQ(s->SplashSceneName, "FirstRun") << "the roster's name stands in for the missing value";
  }
}

}  // namespace
}  // namespace busway::testing
