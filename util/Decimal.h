#pragma once
// An exact base-10 number: a 64-bit integer count of units of 10^-scale (scale 0..18). Made from
// integers or decimal text, never from binary floating point, so 10.005 is exactly 10.005.
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class Decimal {
 public:
  static constexpr int kMaxScale = 18;

  constexpr Decimal() = default;
  constexpr Decimal(std::int64_t integer) : units_(integer) {}
  constexpr Decimal(int integer) : units_(integer) {}

  // "12", "-0.125", "+3.50". Nothing for anything else, or more digits than fit.
  static std::optional<Decimal> Parse(std::string_view text);
  // units x 10^-scale; nothing when the scale is outside 0..18.
  static std::optional<Decimal> FromUnits(std::int64_t units, int scale);

  std::int64_t Units() const { return units_; }
  int Scale() const { return scale_; }

  // Rounded to `decimals` places (clamped to 0..18), midpoints away from zero. A number with
  // fewer places is returned unchanged.
  Decimal Rounded(int decimals) const;

  // All of its places: Parse("1.50") prints "1.50".
  std::string ToString() const;
  // For display and physics only; never feeds back into a Decimal.
  double ToDouble() const;

  Decimal operator-() const;
  // Exact; on overflow the result keeps fewer places, rounded, and an error is logged when even
  // whole units do not fit.
  friend Decimal operator+(const Decimal& a, const Decimal& b);
  friend Decimal operator-(const Decimal& a, const Decimal& b) { return a + -b; }

  // By value: 1.5 == 1.50.
  friend bool operator==(const Decimal& a, const Decimal& b) { return (a <=> b) == 0; }
  friend std::strong_ordering operator<=>(const Decimal& a, const Decimal& b);

 private:
  constexpr Decimal(std::int64_t units, int scale) : units_(units), scale_(scale) {}
  static std::optional<Decimal> Fit(__int128 units, int scale);

  std::int64_t units_ = 0;
  int scale_ = 0;
};

// 10.005_dec: the literal's digits, exactly.
Decimal operator""_dec(const char* digits);
