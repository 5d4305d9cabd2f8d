/*
 * Checks that sky settings belong to a scene: a scene's builder can replace the default, and
 * loading another scene brings a fresh default back.
 */
#include <gtest/gtest.h>

#include "engine/render/render.h"
#include "tests/support/fresh_process.h"

namespace busway {
namespace {
using testing::EngineTest;

TEST_F(EngineTest, EachSceneStartsWithTheDefaultSky) {
  EmptyScene();
  ASSERT_NE(RenderSettings::skybox(), nullptr);
  EXPECT_EQ(RenderSettings::skybox()->GetFloat("_Exposure"), 1.0f);
  // Marks the first default sky, so the 0 read at the end proves that the change did not carry
  // over.
  RenderSettings::skybox()->SetFloat("_Rotation", 12.0f);
  auto night = std::make_shared<Material>("Night", Color::black());
  SceneManager::Register(1, "Sky", [&](Scene&) { RenderSettings::set_skybox(night); });
  SceneManager::LoadScene(1);
  Frames(1);
  EXPECT_EQ(RenderSettings::skybox(), night) << "the new scene's builder set its sky";

  RenderSettings::set_skybox(nullptr);
  EXPECT_EQ(RenderSettings::skybox(), night);
  EXPECT_TRUE(Logged("no sky material given"));

  SceneManager::LoadScene(0);
  Frames(1);
  EXPECT_EQ(RenderSettings::skybox()->name(), "Skybox");
  EXPECT_EQ(RenderSettings::skybox()->GetFloat("_Rotation"), 0.0f);
}

}  // namespace
}  // namespace busway
