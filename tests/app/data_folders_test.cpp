/*
 * Checks how the data folder is found from the executable's path and the environment. The fixture
 * builds an install prefix with bin and share/busway side by side, and config.json in the latter
 * is what makes it count as shipped data. BUSWAY_ASSETS overrides that folder.
 */
#include "app/runtime/data_folders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace busway {
namespace {
namespace fs = std::filesystem;

class InstalledDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's folder.
    prefix_ = fs::temp_directory_path() / ("busway-prefix-" + std::to_string(::getpid()));
    fs::create_directories(prefix_ / "bin");
    fs::create_directories(prefix_ / "share" / "busway");
  }
  void TearDown() override {
    fs::remove_all(prefix_);
    ::unsetenv("BUSWAY_ASSETS");
  }
  // The temporary stream closes at the end of the statement, so the file is complete before any
  // lookup.
  void ShipConfig() { std::ofstream(prefix_ / "share" / "busway" / "config.json") << "{}"; }
  std::string Executable() const { return (prefix_ / "bin" / "busway").string(); }

  fs::path prefix_;
};

TEST_F(InstalledDataTest, AnInstalledProgramUsesTheDataBesideIt) {
  EXPECT_EQ(InstalledDataBeside(Executable()), "") << "an empty share/busway is not shipped data";
  ShipConfig();
  EXPECT_EQ(InstalledDataBeside(Executable()), (prefix_ / "share" / "busway").string());
  EXPECT_EQ(FindAssets(Executable()), (prefix_ / "share" / "busway").string());
}

TEST_F(InstalledDataTest, TheEnvironmentWinsAndABuildFallsBackToTheSourceTree) {
  ShipConfig();
  ::setenv("BUSWAY_ASSETS", "/somewhere/else", 1);
  EXPECT_EQ(FindAssets(Executable()), "/somewhere/else");
  ::unsetenv("BUSWAY_ASSETS");
  EXPECT_EQ(FindAssets("/no/such/build/app/busway"), BUSWAY_SOURCE_DATA_DIR);
}

}  // namespace
}  // namespace busway
