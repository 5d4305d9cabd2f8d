/*
 * Forwards each static PlayerPrefs call to the Preferences that World::Get() supplies at that
 * moment, keeping no state here.
 */
#include "engine/core/preferences.h"
#include "engine/core/world.h"

namespace busway {

static Preferences& P() { return World::Get().prefs(); }

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) { return P().GetInt(key, defaultValue); }
float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) { return P().GetFloat(key, defaultValue); }
std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
  return P().GetString(key, defaultValue);
}
// A key holds one type at a time: SetInt after SetString erases the text.
void PlayerPrefs::SetInt(std::string_view key, int value) { P().SetInt(key, value); }
void PlayerPrefs::SetFloat(std::string_view key, float value) { P().SetFloat(key, value); }
void PlayerPrefs::SetString(std::string_view key, std::string_view value) { P().SetString(key, value); }
bool PlayerPrefs::HasKey(std::string_view key) { return P().HasKey(key); }
void PlayerPrefs::DeleteKey(std::string_view key) { P().DeleteKey(key); }
void PlayerPrefs::DeleteAll() { P().DeleteAll(); }
// The result is not passed on; after a failed write the values stay dirty, so a later call tries
// again.
void PlayerPrefs::Save() { P().Save(); }

}  // namespace busway
