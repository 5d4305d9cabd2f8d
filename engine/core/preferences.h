#pragma once
// Stored preferences: integers, floats and strings under exact string keys,
// kept in prefs.json. Saving is crash-safe (temporary file, fsync, rename,
// fsync of the folder): a crash leaves either the old or the new file. A file
// that cannot be read is kept aside as prefs.json.corrupt-<time> and the game
// starts from defaults. Nothing the loader would refuse is ever stored or
// written: keys and texts are UTF-8, floats finite, the file within its size.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace busway {

class Preferences {
 public:
  static constexpr size_t kMaxFileBytes = 4u << 20;

  // No file: values live in memory only (tests).
  Preferences() = default;
  explicit Preferences(std::string path) : path_(std::move(path)) {}

  // Reads the file if there is one. A missing file is a fresh install, not an error.
  void Load();
  // Writes the file if anything changed since the last save. False on I/O
  // failure, logged once per cause: the values stay in memory, unsaved, and
  // the file already on disk stays whole.
  bool Save();
  // The end-of-frame save: at once while saves succeed; after a failure, a
  // try a second (of `realTime`) at most, so a full disk is not written every frame.
  bool SaveWhenDue(double realTime);
  // Why the last save failed ("PATH: reason"); empty once a save went through.
  const std::string& saveFailure() const { return saveFailure_; }
  static constexpr double kRetrySeconds = 1.0;

  int GetInt(std::string_view key, int defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);
  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  bool dirty() const { return dirty_; }
  const std::string& path() const { return path_; }
  // The JSON text Save writes.
  std::string Serialize() const;
  // Replaces every value from JSON text; false (values untouched) when it is not a prefs document.
  bool Parse(std::string_view text, std::string* whyNot = nullptr);

 private:
  void Erase(std::string_view key);
  // Logs and refuses what the file could not hold.
  static bool Storable(std::string_view key, const std::string_view* text);
  std::string path_;
  std::map<std::string, int, std::less<>> ints_;
  std::map<std::string, float, std::less<>> floats_;
  std::map<std::string, std::string, std::less<>> strings_;
  bool dirty_ = false;
  void MarkChanged() {
    dirty_ = true;
    ++changes_;
  }
  uint64_t changes_ = 0;
  uint64_t tooLargeAt_ = 0;  // changes_ when the document was last found too large to save; 0: never
  std::string saveFailure_;
  std::string saveCause_;  // the reason last logged, so a cause is said once
  double lastTry_ = 0.0;
};

// The game's view of the world's preferences.
class PlayerPrefs {
 public:
  static int GetInt(std::string_view key, int defaultValue = 0);
  static float GetFloat(std::string_view key, float defaultValue = 0.0f);
  static std::string GetString(std::string_view key, std::string_view defaultValue = "");
  static void SetInt(std::string_view key, int value);
  static void SetFloat(std::string_view key, float value);
  static void SetString(std::string_view key, std::string_view value);
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  static void Save();
};

}  // namespace busway
