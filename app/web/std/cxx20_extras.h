#pragma once
// What emscripten 3.1.6's libc++ still lacks of C++20 and the game uses, made
// from the compiler's own builtins. The web build includes it in every file.
#include <bit>
#include <version>

#if !defined(__cpp_lib_bit_cast)
namespace std {
template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
  static_assert(sizeof(To) == sizeof(From), "bit_cast keeps the size");
  return __builtin_bit_cast(To, from);
}
}  // namespace std
#endif

// Floating-point <charconv>: libc++ 14 has the integer forms only.
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 15000
namespace std {
namespace busway_charconv {

// As from_chars reads: no leading space or '+', no hex prefix; "inf" and "nan" read.
template <class T, class Parse>
from_chars_result Read(const char* first, const char* last, T& value, Parse parse) {
  if (first == last || *first == '+' || *first == ' ' || (*first >= '\t' && *first <= '\r')) {
    return {first, errc::invalid_argument};
  }
  std::string text(first, last);
  size_t sign = text[0] == '-' ? 1 : 0;
  if (text.size() > sign + 1 && text[sign] == '0' && (text[sign + 1] == 'x' || text[sign + 1] == 'X')) {
    text.resize(sign + 1);  // the 0 before an x is the whole number
  }
  char* end = nullptr;
  errno = 0;
  T parsed = parse(text.c_str(), &end);
  if (end == text.c_str()) return {first, errc::invalid_argument};
  const char* stop = first + (end - text.c_str());
  if (errno == ERANGE) return {stop, errc::result_out_of_range};
  value = parsed;
  return {stop, errc{}};
}

// The shortest text that reads back as the same value, fixed or scientific,
// whichever is shorter (fixed on a tie), as to_chars writes it.
template <class T, class Parse>
to_chars_result Write(char* first, char* last, T value, int mostDigits, Parse parse) {
  char sci[64];
  if (value != value || value - value != value - value) {
    std::snprintf(sci, sizeof sci, "%g", static_cast<double>(value));  // nan, inf, -inf
  } else {
    for (int digits = 1; digits <= mostDigits; ++digits) {
      std::snprintf(sci, sizeof sci, "%.*e", digits - 1, static_cast<double>(value));
      if (parse(sci, nullptr) == value) break;
    }
    // sci is d.ddde±XX; build the fixed form from the same digits.
    const char* e = std::strchr(sci, 'e');
    if (e) {
      bool negative = sci[0] == '-';
      std::string digitsText;
      for (const char* p = sci + (negative ? 1 : 0); p < e; ++p) {
        if (*p != '.') digitsText.push_back(*p);
      }
      int exponent = std::atoi(e + 1);
      std::string fixed = negative ? "-" : "";
      int n = static_cast<int>(digitsText.size());
      if (exponent < 0) {
        fixed += "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digitsText;
      } else if (exponent + 1 >= n) {
        fixed += digitsText + std::string(static_cast<size_t>(exponent + 1 - n), '0');
      } else {
        fixed += digitsText.substr(0, static_cast<size_t>(exponent + 1)) + "." +
                 digitsText.substr(static_cast<size_t>(exponent + 1));
      }
      if (fixed.size() <= std::strlen(sci)) std::snprintf(sci, sizeof sci, "%s", fixed.c_str());
    }
  }
  size_t length = std::strlen(sci);
  if (static_cast<size_t>(last - first) < length) return {last, errc::value_too_large};
  std::memcpy(first, sci, length);
  return {first + length, errc{}};
}

}  // namespace busway_charconv

inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format = chars_format::general) {
  return busway_charconv::Read(first, last, value, [](const char* s, char** e) { return std::strtod(s, e); });
}
inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format = chars_format::general) {
  return busway_charconv::Read(first, last, value, [](const char* s, char** e) { return std::strtof(s, e); });
}
inline to_chars_result to_chars(char* first, char* last, double value) {
  return busway_charconv::Write(first, last, value, 17, [](const char* s, char** e) { return std::strtod(s, e); });
}
inline to_chars_result to_chars(char* first, char* last, float value) {
  return busway_charconv::Write(first, last, value, 9, [](const char* s, char** e) { return std::strtof(s, e); });
}
}  // namespace std
#endif
