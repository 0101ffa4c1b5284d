/*
 * Checks decimal amounts from the text up: parsing, exact arithmetic, rounding to a chosen number
 * of places, and Money, which rounds to two places when it is made. Most values enter through D or
 * the _dec literal and are compared as text where the number of places matters, since equality
 * looks at the value alone. The overflow checks share one log capture, so their error counts add
 * up in order.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "util/Money.h"
#include "util/NumberExtensions.h"

namespace {

// Text that does not parse fails the test and yields zero, so the remaining checks can still run.
Decimal D(const char* text) {
  auto parsed = Decimal::Parse(text);
  EXPECT_TRUE(parsed) << text;
  return parsed.value_or(Decimal());
}

TEST(Money, HoldsTwoPlacesRoundedAwayFromZeroAtMidpoints) {
  struct Case {
    const char* made;
    const char* held;
  };
  // 2.344999 lies below the midpoint and goes down, -0.004 loses its sign on reaching zero, and
  // 99.995 carries into a new digit. "1.5" and "7" show that short values are not padded.
  const Case cases[] = {
      {"10.005", "10.01"},    {"-0.125", "-0.13"},  {"2.345", "2.35"},
      {"-2.345", "-2.35"},    {"2.344999", "2.34"}, {"0.005", "0.01"},
      {"-0.004", "0.00"},     {"1.5", "1.5"},       {"7", "7"},
      {"0.015", "0.02"},      {"0.025", "0.03"},    {"99.995", "100.00"},
      {"-99.995", "-100.00"},
  };
  for (const Case& c : cases) {
    const Money money(D(c.made));
    EXPECT_EQ(money.Value().ToString(), c.held) << c.made;
    // Back to a decimal: exactly the held value.
    const Decimal back = money;
    EXPECT_EQ(back, D(c.held)) << c.made;
  }
  // Copying keeps the value; nothing is rounded twice.
  const Money a(10.005_dec);
  // a already holds 10.01, and the copy must hold the same.
  const Money b(a);
  EXPECT_EQ(b.Value(), 10.01_dec);
  EXPECT_EQ(Money().Value(), Decimal(0));
}

TEST(NumberExtensions, RoundedToAnyNumberOfPlaces) {
  EXPECT_EQ(NumberExtensions::Rounded(2.345_dec, 2).ToString(), "2.35");
  EXPECT_EQ(NumberExtensions::Rounded(2.5_dec, 0).ToString(), "3");
  EXPECT_EQ(NumberExtensions::Rounded(-2.5_dec, 0).ToString(), "-3");
  EXPECT_EQ(NumberExtensions::Rounded(1.23456_dec, 4).ToString(), "1.2346");
  EXPECT_EQ(NumberExtensions::Rounded(1.2_dec, 5).ToString(), "1.2");  // fewer places: unchanged
  EXPECT_EQ(NumberExtensions::Rounded(1.5_dec, -3).ToString(), "2");   // clamped to 0 places
}

TEST(Decimal, ParsesExactlyComparesByValueAndRejectsNonsense) {
  EXPECT_EQ(D("1.50"), D("1.5"));
  EXPECT_LT(D("-0.001"), D("0"));
  EXPECT_GT(D("10.01"), D("10.009"));
  EXPECT_EQ(D("1.50").ToString(), "1.50");
  EXPECT_EQ(D("-0.05").ToString(), "-0.05");
  EXPECT_EQ(D("+3").ToString(), "3");
  EXPECT_EQ((D("0.1") + D("0.2")).ToString(), "0.3");  // exact, unlike binary floating point
  EXPECT_EQ((D("5") - D("0.25")).ToString(), "4.75");
  // Exponents, spaces and a second point are refused, and so are numbers with more digits or
  // places than fit.
  for (const char* bad :
       {"", "-", ".", "1.2.3", "1e3", "abc", " 1", "99999999999999999999", "0.0000000000000000001"})
    EXPECT_FALSE(Decimal::Parse(bad)) << bad;
  EXPECT_EQ(D("-9223372036854775808").Units(), INT64_MIN);

  // Sums that overflow the places keep fewer of them.
  const Decimal big = D("9223372036854775.807");
  // The exact sum is 18446744073709551.614, whose units no longer fit in 64 bits at three places.
  // Dropping one place gives .61.
  EXPECT_EQ((big + big).ToString(), "18446744073709551.61");
  sky::LogCapture log;
  // There are no places left to drop here, so doubling it can only log an error.
  const Decimal huge = D("9223372036854775807");
  (void)(huge + huge);
  EXPECT_EQ(log.Texts(sky::LogLevel::Error).size(), 1u);

  // The most negative amount negates to its opposite with one place fewer.
  EXPECT_EQ((-D("-9223372036854775.808")).ToString(), "9223372036854775.81");
  // Subtracting from zero meets the same limit as negation: 9223372036854775808 units is one too
  // many, so .808 becomes .81.
  EXPECT_EQ((D("0") - D("-9223372036854775.808")).ToString(), "9223372036854775.81");
  (void)-D("-9223372036854775808");
  // The count includes the line from the huge sum; the two negations that fitted added none.
  EXPECT_EQ(log.Texts(sky::LogLevel::Error).size(), 2u);
}

}  // namespace
