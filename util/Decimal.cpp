/*
 * Does exact decimal arithmetic on an integer count and a scale. Sums, negations and comparisons
 * widen to 128 bits first, so bringing two numbers to one scale can't overflow: 2^63 times 10^18
 * is still well inside. Fit then decides whether a result goes back into 64 bits, and sums and
 * negations give up decimal places through DivideRounded until it does.
 */
#include "util/Decimal.h"

#include <algorithm>
#include <limits>

#include "engine/core/Log.h"

namespace {

__int128 Pow10(int n) {
  __int128 p = 1;
  for (int i = 0; i < n; ++i) p *= 10;
  return p;
}

constexpr __int128 kMax = std::numeric_limits<std::int64_t>::max();
constexpr __int128 kMin = std::numeric_limits<std::int64_t>::min();

// Divides by 10^places, midpoints away from zero.
__int128 DivideRounded(__int128 units, int places) {
  // Rounding -2345 by one place gives q = -234 and r = -5; twice is 10, which reaches the divisor,
  // so q becomes -235. The direction comes from units rather than q, because q may be 0: -5 by one
  // place must give -1.
  const __int128 divisor = Pow10(places);
  __int128 q = units / divisor;
  const __int128 r = units % divisor;
  const __int128 twice = (r < 0 ? -r : r) * 2;
  if (twice >= divisor) q += units < 0 ? -1 : 1;
  return q;
}

}  // namespace

std::optional<Decimal> Decimal::Fit(__int128 units, int scale) {
  if (units > kMax || units < kMin) return std::nullopt;
  return Decimal(static_cast<std::int64_t>(units), scale);
}

std::optional<Decimal> Decimal::FromUnits(std::int64_t units, int scale) {
  if (scale < 0 || scale > kMaxScale) return std::nullopt;
  return Decimal(units, scale);
}

std::optional<Decimal> Decimal::Parse(std::string_view text) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  __int128 units = 0;
  int scale = 0;
  bool digits = false, point = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '.' && !point) {
      point = true;
      continue;
    }
    if (c < '0' || c > '9') return std::nullopt;
    digits = true;
    units = units * 10 + (c - '0');
    // Trailing zeros count as places too, so a 1 with nineteen decimal zeros is refused.
    if (point && ++scale > kMaxScale) return std::nullopt;
    // One above the largest positive count is let through, because the most negative value has
    // that magnitude; Fit refuses it when there is no minus sign. Stopping here also keeps a long
    // run of digits from overflowing 128 bits.
    if (units > kMax + 1) return std::nullopt;
  }
  // Refuses an empty text, a lone sign and a lone point, while "5." and ".5" pass.
  if (!digits) return std::nullopt;
  return Fit(negative ? -units : units, scale);
}

Decimal Decimal::Rounded(int decimals) const {
  decimals = std::clamp(decimals, 0, kMaxScale);
  if (decimals >= scale_) return *this;
  // The cast can't overflow: at least one place is dropped, so the count shrinks about tenfold or
  // more.
  return Decimal(static_cast<std::int64_t>(DivideRounded(units_, scale_ - decimals)), decimals);
}

std::string Decimal::ToString() const {
  const bool negative = units_ < 0;
  __int128 magnitude = units_;
  if (negative) magnitude = -magnitude;
  std::string digits;
  // The body runs at least once, so zero prints as "0" and not as an empty text.
  do {
    digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(magnitude % 10)));
    magnitude /= 10;
  } while (magnitude > 0);
  if (scale_ > 0) {
    // Keeps a digit before the point: 5 units at scale 3 are padded to "0005" and then become
    // "0.005".
    if (static_cast<int>(digits.size()) <= scale_)
      digits.insert(0, static_cast<std::size_t>(scale_) + 1 - digits.size(), '0');
    digits.insert(digits.size() - static_cast<std::size_t>(scale_), ".");
  }
  return negative ? "-" + digits : digits;
}

double Decimal::ToDouble() const {
  return static_cast<double>(units_) / static_cast<double>(Pow10(scale_));
}

Decimal Decimal::operator-() const {
  // Only the most negative units have no opposite; like a sum, it keeps fewer places.
  const __int128 negated = -static_cast<__int128>(units_);
  for (int places = scale_; places >= 0; --places)
    if (auto fitted = Fit(DivideRounded(negated, scale_ - places), places)) return *fitted;
  sky::Log::Error("Decimal negation overflows: " + ToString());
  return Decimal(std::numeric_limits<std::int64_t>::max(), 0);
}

Decimal operator+(const Decimal& a, const Decimal& b) {
  int scale = std::max(a.scale_, b.scale_);
  __int128 sum = static_cast<__int128>(a.units_) * Pow10(scale - a.scale_) +
                 static_cast<__int128>(b.units_) * Pow10(scale - b.scale_);
  // Each try rounds the full sum afresh, so rounding errors don't build up. 9223372036854775800 +
  // 0.5 doesn't fit with one place, and with none it becomes 9223372036854775801.
  for (int places = scale; places >= 0; --places)
    if (auto fitted = Decimal::Fit(DivideRounded(sum, scale - places), places)) return *fitted;
  sky::Log::Error("Decimal addition overflows: " + a.ToString() + " + " + b.ToString());
  return Decimal(
      sum > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min(),
      0);
}

std::strong_ordering operator<=>(const Decimal& a, const Decimal& b) {
  const int scale = std::max(a.scale_, b.scale_);
  const __int128 x = static_cast<__int128>(a.units_) * Pow10(scale - a.scale_);
  const __int128 y = static_cast<__int128>(b.units_) * Pow10(scale - b.scale_);
  return x < y ? std::strong_ordering::less
               : (x > y ? std::strong_ordering::greater : std::strong_ordering::equal);
}

Decimal operator""_dec(const char* digits) {
  // The literal arrives as its spelling, so 1e3 or 0x10 is refused by Parse. A leading minus isn't
  // part of it; it's applied to the result afterwards.
  if (auto parsed = Decimal::Parse(digits)) return *parsed;
  sky::Log::Error(std::string("Not a decimal literal: ") + digits);
  return Decimal();
}
