// Remote configuration: defaults from the editor values, one fetch, and the
// remote switches applied once per run. Remote text is untrusted: a value
// that is not a flag or a whole number in range keeps the editor value.

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "game/services/cs_utility.h"
#include "sdk/remoteconfig/remote_config.h"

namespace busway {
namespace {

const char* TrueFalse(bool b) { return b ? "True" : "False"; }

// Text made only of whitespace gives an empty string, because the first search then returns npos.
// Otherwise the cut runs from the first to the last other character: for "  45 " b is 2 and e is
// 3, so two characters, "45", are kept.
std::string Trimmed(std::string_view text) {
  size_t b = text.find_first_not_of(" \t\r\n");
  if (b == std::string_view::npos) return "";
  size_t e = text.find_last_not_of(" \t\r\n");
  return std::string(text.substr(b, e - b + 1));
}

std::string Lower(std::string s) {
  // The cast to unsigned char matters: std::tolower is undefined for negative values other than
  // EOF, and a plain char may be negative for bytes above 127.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// A whole number: decimal digits, or a decimal form with no fraction ("45.0").
std::optional<int64_t> WholeNumber(const std::string& text) {
  int64_t value = 0;
  // The number must use up the whole text to be accepted here. "45" does and returns 45; "45.0"
  // stops at the point and goes on to the strtod path below.
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec == std::errc() && end == text.data() + text.size()) return value;
  // Too many digits for int64_t end the matter here, since strtod would read them as a rounded
  // double.
  if (ec == std::errc::result_out_of_range) return std::nullopt;
  char* stop = nullptr;
  double d = std::strtod(text.c_str(), &stop);
  // Turns away empty text, trailing characters, infinities, NaN and real fractions. "45.0" passes
  // because truncation leaves it unchanged; "45.5" truncates to 45 and is refused; "4.5e1" also
  // passes as 45.
  if (text.empty() || stop != text.c_str() + text.size() || !std::isfinite(d) || d != std::trunc(d)) {
    return std::nullopt;
  }
  // Casting a double outside the int64_t range is undefined, so the limit sits a little inside the
  // largest value, about 9.223e18.
  if (d < -9.2e18 || d > 9.2e18) return std::nullopt;
  return static_cast<int64_t>(d);
}

// Keys in the order they are added to the defaults.
constexpr const char* kKeyEnableLogs = "SDKEnableLogs";
constexpr const char* kKeyTestMode = "SDKTestMode";
constexpr const char* kKeyTripleIds = "SDKUseTrippleIDs";
constexpr const char* kKeyDoubleBanner = "SDKDoubleBannerAds";
constexpr const char* kKeyOpenAds = "SDKEnableOpenAds";
constexpr const char* kKeyMultipleOpenAds = "SDKMultipleOpenAds";
constexpr const char* kKeyCrossPromo = "SDKEnableCrossPromo";
constexpr const char* kKeyCrossPromoIcon = "SDKEnableCrossPromoIcon";
constexpr const char* kKeyCrossPromoCount = "SDKCrossPromoCount";
constexpr const char* kKeyQualityControl = "SDKEnableQualityControl";
constexpr const char* kKeyCpData = "SDK_CP_Data";
constexpr const char* kKeyAdTimer = "SDK_adTimerInter";

}  // namespace

// The steps are chained through callbacks: dependency check, defaults, fetch, activation,
// FetchComplete. Each starts only once the one before has answered, and each answer goes through
// OnMain before it touches the component. The method itself returns long before the chain ends.
void CSUtility::InitializeFirebase() {
  RemoteConfig& client = RemoteConfig::DefaultInstance();
  Ref<CSUtility> self = this;
  client.CheckAndFixDependenciesAsync([self](DependencyStatus status) {
    OnMain(self, [status](CSUtility& s) {
      if (status != DependencyStatus::Available) {
        Log::Error(fmt::format("Could not resolve all Firebase dependencies: {0}", ToString(status)));
        // _FirebaseOkToUse is not set on this path; it is the flag that getRemoteLong and its
        // siblings check before they read the client.
        s.GetValuesFromFirebase = false;
        s.showOpeanAdOnStartup();
        return;
      }
      // Starting from an empty set keeps keys of an earlier run, including those added by the
      // custom hook, out of this one.
      s.defaults = ConfigDefaults{};
      s.defaults.insert_or_assign(kKeyEnableLogs, s.EnableLogs);
      s.defaults.insert_or_assign(kKeyTestMode, EnableTestMode);
      s.defaults.insert_or_assign(kKeyTripleIds, s.UseTrippleIDs);
      s.defaults.insert_or_assign(kKeyDoubleBanner, s.DoubleBannerAds);
      s.defaults.insert_or_assign(kKeyOpenAds, s.EnableOpenAds);
      s.defaults.insert_or_assign(kKeyMultipleOpenAds, s.ShowMultipleOpenAds);
      s.defaults.insert_or_assign(kKeyCrossPromo, s.EnableCrossPromo);
      s.defaults.insert_or_assign(kKeyCrossPromoIcon, s.EnableCrossPromoIcon);
      s.defaults.insert_or_assign(kKeyCrossPromoCount, static_cast<int>(s.CrossPromoCount));
      s.defaults.insert_or_assign(kKeyQualityControl, s.EnableQualityControl);
      s.defaults.insert_or_assign(kKeyCpData, s.SDK_CP_Data);
      s.defaults.insert_or_assign(kKeyAdTimer, static_cast<int>(s.adTimerInter));
      // Runs after the built-in keys are in, so the hook can add its own keys or overwrite one of
      // these. It sees the set just before it is handed to the client.
      if (s.customRemoteValuesFuntion) s.customRemoteValuesFuntion(s.defaults);
      Ref<CSUtility> again = &s;
      RemoteConfig::DefaultInstance().SetDefaultsAsync(s.defaults, [again] {
        OnMain(again, [](CSUtility& u) {
          // Raised as soon as the defaults are in, even if no fetch follows, so the getters can
          // serve default values when GetValuesFromFirebase is off.
          u._FirebaseOkToUse = true;
          u.log("Firebase is ready");
          if (!u.GetValuesFromFirebase) return;
          Ref<CSUtility> fetcher = &u;
          RemoteConfig::DefaultInstance().FetchAsync(kCacheExpirationSeconds, [fetcher](const ConfigFetchResult& r) {
            OnMain(fetcher, [r](CSUtility& f) {
              Ref<CSUtility> activator = &f;
              // The outcome of the activation is not used. FetchComplete is called either way and
              // decides by the fetch result r.
              RemoteConfig::DefaultInstance().ActivateAsync([activator, r](bool) {
                OnMain(activator, [r](CSUtility& a) { a.FetchComplete(r); });
              });
            });
          });
        });
      });
    });
  });
  // Started at once, alongside the chain, so the wait does not depend on any answer from the
  // network.
  AdWaitCoroutine = StartCoroutine(MaxWaitToSwitchScenes());
}

// Both outcomes lead to showOpeanAdOnStartup. On success the remote values are applied first, so
// the opening advert already follows the new switches; on failure the fields stay as they are.
void CSUtility::FetchComplete(const ConfigFetchResult& fetchTask) {
  if (!fetchTask.ok) {
    showOpeanAdOnStartup();
    logSimpleEvent("SDK_FetchTaskIsCanceledOrFaulted");
    return;
  }
  ApplyRemoteValues();
  log(fmt::format(
      "FirebaseFetchData:Complete: EnableLogs:{} TestMode:{} UTI:{} MoreBanner: {} EnableCP: {} CrossPromoCount: {} "
      "MultipleOpenAds: {} QC: {} OAds:{} CPICN: {}AdTimer: {}S",
      TrueFalse(EnableLogs), TrueFalse(EnableTestMode), TrueFalse(UseTrippleIDs), TrueFalse(DoubleBannerAds),
      TrueFalse(EnableCrossPromo), CrossPromoCount, TrueFalse(ShowMultipleOpenAds), TrueFalse(EnableQualityControl),
      TrueFalse(EnableOpenAds), TrueFalse(EnableCrossPromoIcon), adTimerInter));
  // Moves the last-advert time back by one whole gap, using the gap just read. With adTimerInter
  // at 45, a gap of 45 counted from lastAdShownTime is already over.
  lastAdShownTime -= adTimerInter;
  showOpeanAdOnStartup();
}

// Each field is passed in as its own fallback, so a key that is absent or unreadable leaves that
// field unchanged without affecting the others.
void CSUtility::ApplyRemoteValues() {
  constexpr int64_t kIntMin = std::numeric_limits<int32_t>::min();
  constexpr int64_t kIntMax = std::numeric_limits<int32_t>::max();
  EnableLogs = ReadRemoteFlag(kKeyEnableLogs, EnableLogs);
  EnableTestMode = ReadRemoteFlag(kKeyTestMode, EnableTestMode);
  UseTrippleIDs = ReadRemoteFlag(kKeyTripleIds, UseTrippleIDs);
  DoubleBannerAds = ReadRemoteFlag(kKeyDoubleBanner, DoubleBannerAds);
  EnableOpenAds = ReadRemoteFlag(kKeyOpenAds, EnableOpenAds);
  ShowMultipleOpenAds = ReadRemoteFlag(kKeyMultipleOpenAds, ShowMultipleOpenAds);
  EnableCrossPromo = ReadRemoteFlag(kKeyCrossPromo, EnableCrossPromo);
  EnableCrossPromoIcon = ReadRemoteFlag(kKeyCrossPromoIcon, EnableCrossPromoIcon);
  // The limits are those of int32_t, which keeps the narrowing cast in ReadRemoteInt from changing
  // the value.
  CrossPromoCount = ReadRemoteInt(kKeyCrossPromoCount, CrossPromoCount, kIntMin, kIntMax);
  EnableQualityControl = ReadRemoteFlag(kKeyQualityControl, EnableQualityControl);
  ConfigValue cp = RemoteConfig::DefaultInstance().GetValue(kKeyCpData);
  if (cp.source() != ValueSource::StaticValue) SDK_CP_Data = cp.AsString();
  // A negative gap would let interstitials through back to back.
  adTimerInter = ReadRemoteInt(kKeyAdTimer, adTimerInter, 0, kIntMax);
}

// Case and outer whitespace do not count: " Yes" becomes "yes" and gives true. Empty text or "2"
// is in neither list, so it is logged and current is returned.
bool CSUtility::ReadRemoteFlag(std::string_view key, bool current) {
  ConfigValue value = RemoteConfig::DefaultInstance().GetValue(key);
  if (value.source() == ValueSource::StaticValue) return current;
  std::string text = Lower(Trimmed(value.AsString()));
  for (const char* t : {"1", "true", "t", "yes", "y", "on"}) {
    if (text == t) return true;
  }
  for (const char* f : {"0", "false", "f", "no", "n", "off"}) {
    if (text == f) return false;
  }
  // The text is cut to 64 characters so that a long remote value cannot flood the log.
  log(fmt::format("Remote value for Key: {} is not a flag (\"{}\"); keeping {}", key,
                  value.AsString().substr(0, 64), TrueFalse(current)));
  return current;
}

// The range is checked on the 64-bit number before it is narrowed, so min and max must themselves
// fit in int32_t. With a range starting at 0, "45.0" gives 45, while "-5" and "45.5" give current.
int32_t CSUtility::ReadRemoteInt(std::string_view key, int32_t current, int64_t min, int64_t max) {
  ConfigValue value = RemoteConfig::DefaultInstance().GetValue(key);
  if (value.source() == ValueSource::StaticValue) return current;
  std::optional<int64_t> number = WholeNumber(Trimmed(value.AsString()));
  if (!number || *number < min || *number > max) {
    log(fmt::format("Remote value for Key: {} is not a whole number from {} to {} (\"{}\"); keeping {}", key, min,
                    max, value.AsString().substr(0, 64), current));
    return current;
  }
  return static_cast<int32_t>(*number);
}

// Replaces any earlier hook. It has to be set before the dependency check has answered, because
// InitializeFirebase calls it only at that point.
void CSUtility::setCustomRemoteValues(std::function<void(ConfigDefaults&)> _customRemoteValuesFuntion) {
  customRemoteValuesFuntion = std::move(_customRemoteValuesFuntion);
}

void CSUtility::setSDKInitCallback(Callback _sdkInitCallBack) { SDKInitSuccessCallback = std::move(_sdkInitCallBack); }

// Returns the value with its source, so the caller can tell a real value from a static one. It
// does not consult _FirebaseOkToUse.
ConfigValue CSUtility::getRemoteValue(const std::string& key) {
  ConfigValue value = RemoteConfig::DefaultInstance().GetValue(key);
  log("Getting Remote Value for Key: " + key + " Value:" + value.AsString());
  return value;
}

// DefaultValue is used only until _FirebaseOkToUse is set. After that the client alone decides, so
// a key that needs a particular fallback should be added to the defaults through the custom hook.
int64_t CSUtility::getRemoteLong(const std::string& key, int64_t DefaultValue) {
  if (!_FirebaseOkToUse) return DefaultValue;
  int64_t value = RemoteConfig::DefaultInstance().GetValue(key).AsLong();
  log("Getting Remote Value for Key: " + key + " Value:" + std::to_string(value));
  return value;
}

bool CSUtility::getRemoteValuebool(const std::string& key, bool DefaultValue) {
  if (!_FirebaseOkToUse) return DefaultValue;
  bool value = RemoteConfig::DefaultInstance().GetValue(key).AsBool();
  log("Getting Remote Value for Key: " + key + " Value:" + TrueFalse(value));
  return value;
}

double CSUtility::getValueDouble(const std::string& key, double DefaultValue) {
  if (!_FirebaseOkToUse) return DefaultValue;
  log(fmt::format("Getting Remote Value for Key: {} Value:{}", key, DefaultValue));
  return RemoteConfig::DefaultInstance().GetValue(key).AsDouble();
}

std::string CSUtility::getValueString(const std::string& key, const std::string& DefaultValue) {
  if (!_FirebaseOkToUse) return DefaultValue;
  log("Getting Remote Value for Key: " + key + " Value:" + DefaultValue);
  return RemoteConfig::DefaultInstance().GetValue(key).AsString();
}

}  // namespace busway
