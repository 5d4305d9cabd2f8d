/*
 * Pins how a configuration text reads as a flag, an integer, a double and a string, and which text
 * a typed default turns into. One table of texts goes through all four accessors of a value; the
 * second test runs the other way, from typed defaults to text, and ends with a value built from
 * nothing.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "sdk/remoteconfig/config_value.h"
#include "sdk/remoteconfig/default_value.h"

namespace busway {
namespace {

// Flags and numbers are judged separately: "1" is true, yet "10" is false as a flag and 10 as a
// number. A fraction is cut toward zero, so "-3.9" gives -3, while trailing letters void the
// number, so "12abc" gives 0 and not 12.
TEST(ConfigValue, ReadsEveryTypeTheWayTheClientDoes) {
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
  struct Case {
    const char* text;
    bool asBool;
    int64_t asLong;
    double asDouble;
  } cases[] = {
      {"true", true, 0, 0.0},
      {" TRUE ", true, 0, 0.0},
      {"yes", true, 0, 0.0},
      {"on", true, 0, 0.0},
      {"1", true, 1, 1.0},
      {"false", false, 0, 0.0},
      {"0", false, 0, 0.0},
      {"10", false, 10, 10.0},
      {"+5", false, 5, 5.0},
      {"-7", false, -7, -7.0},
      {"3.9", false, 3, 3.9},
      {"-3.9", false, -3, -3.9},
      {"1e3", false, 1000, 1000.0},
      {"9223372036854775807", false, kMax, 9223372036854775807.0},
      {"-9223372036854775808", false, kMin, -9223372036854775808.0},
      {"9223372036854775808", false, 0, 9223372036854775808.0},  // one past: not clamped
      {"1e30", false, 0, 1e30},
      {"1e400", false, 0, 0.0},
      {"inf", false, 0, 0.0},
      {"nan", false, 0, 0.0},
      {"0x10", false, 0, 0.0},
      {"12abc", false, 0, 0.0},
      {"abc", false, 0, 0.0},
      {"", false, 0, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.text + "\"");
    ConfigValue v(c.text, ValueSource::RemoteValue);
    EXPECT_EQ(v.AsBool(), c.asBool);
    EXPECT_EQ(v.AsLong(), c.asLong);
    EXPECT_DOUBLE_EQ(v.AsDouble(), c.asDouble);
    EXPECT_EQ(v.AsString(), c.text);
  }
}

TEST(ConfigValue, DefaultsTravelAsTheTextsARemoteDocumentWouldCarry) {
  EXPECT_EQ(DefaultValue(true).text(), "true");
  EXPECT_EQ(DefaultValue(30).text(), "30");
  // Two to the power 40 does not fit in 32 bits, so a default narrowed to int would fail here.
  EXPECT_EQ(DefaultValue(int64_t{1} << 40).text(), "1099511627776");
  EXPECT_EQ(DefaultValue(0.1).text(), "0.1");
  // A string literal converts to bool more readily than to std::string in overload resolution,
  // hence this check.
  EXPECT_EQ(DefaultValue("abc").text(), "abc") << "a literal must not turn into a flag";
  ConfigValue unknown;
  EXPECT_EQ(unknown.source(), ValueSource::StaticValue);
  EXPECT_EQ(unknown.AsString(), "");
  EXPECT_FALSE(unknown.AsBool());
}

}  // namespace
}  // namespace busway
