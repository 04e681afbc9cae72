// The few C++20 library pieces the game uses that the web build's standard
// library lacks. The desktop build (g++ 12, libstdc++) has them all; the
// browser build (emscripten 3.1.6: clang 14 with libc++ 13) has no
// <coroutine> (only <experimental/coroutine>, which clang 14 still takes
// for C++20 coroutines), no std::bit_cast and no floating-point
// std::to_chars / std::from_chars. Each name below is the standard one
// where the library has it, and a small stand-in that gives the same
// results where it does not.
#pragma once

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <type_traits>

#if __has_include(<coroutine>)
#include <coroutine>
namespace rr::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace rr::coro
#else
#include <experimental/coroutine>
namespace rr::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace rr::coro
#endif

namespace rr {

// std::bit_cast (both compilers have the builtin it is made of).
template <class To, class From>
constexpr To bitCast(const From& from) noexcept {
  static_assert(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>);
  return __builtin_bit_cast(To, from);
}

#if defined(__cpp_lib_to_chars) || defined(__GLIBCXX__)
#define RR_FLOAT_CHARCONV 1
#endif

// The shortest decimal text that reads back as `v` (std::to_chars of a
// float); returns the end of the text. `buf` holds at least 32 characters.
inline char* shortestFloat(char* buf, float v) {
#ifdef RR_FLOAT_CHARCONV
  return std::to_chars(buf, buf + 32, v).ptr;
#else
  // The correctly rounded text of 1 to 9 significant digits, the first
  // that reads back the same (9 always does), written as to_chars would
  // choose between plain and exponent form.
  int n = 0;
  for (int digits = 1; digits <= 9; ++digits) {
    n = std::snprintf(buf, 32, "%.*g", digits, static_cast<double>(v));
    if (std::strtof(buf, nullptr) == v) break;
  }
  return buf + n;
#endif
}

// std::from_chars of a float or double: the whole of [first, last) as a
// decimal number (no leading blanks or '+', no hexadecimal); returns the
// end of what was read and an error code as the standard one does.
template <class F>
std::from_chars_result readDecimal(const char* first, const char* last, F& out) {
  static_assert(std::is_same_v<F, float> || std::is_same_v<F, double>);
#ifdef RR_FLOAT_CHARCONV
  return std::from_chars(first, last, out);
#else
  char buf[128];
  const size_t len = static_cast<size_t>(last - first);
  const char* p = first + (len > 0 && *first == '-' ? 1 : 0);
  const bool hex = last - p >= 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X');
  if (len == 0 || len >= sizeof buf || hex || *p == ' ' || *p == '+' || (*p >= '\t' && *p <= '\r'))
    return {first, std::errc::invalid_argument};
  std::memcpy(buf, first, len);
  buf[len] = 0;
  char* end = nullptr;
  errno = 0;
  const F v =
      std::is_same_v<F, float> ? static_cast<F>(std::strtof(buf, &end)) : static_cast<F>(std::strtod(buf, &end));
  if (end == buf) return {first, std::errc::invalid_argument};
  if (errno == ERANGE) return {first + (end - buf), std::errc::result_out_of_range};
  out = v;
  return {first + (end - buf), std::errc()};
#endif
}

}  // namespace rr
