#include "engine/assets/Json.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/assets/PackedJson.h"
#include "engine/core/FloatText.h"
#include "engine/core/Quoted.h"

namespace sky::json {
namespace {

// "line 3, column 7" of a byte offset, counted from 1 as the parser's own messages are.
std::string LineAndColumn(std::string_view text, std::size_t offset) {
  offset = std::min(offset, text.size());
  const std::string_view before = text.substr(0, offset);
  const std::size_t line = 1 + std::count(before.begin(), before.end(), '\n');
  const std::size_t lineStart = before.rfind('\n');
  const std::size_t column = offset - (lineStart == std::string_view::npos ? 0 : lineStart + 1) + 1;
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// Builds the document from the parser's events and refuses a key given twice in one object.
// (The library's callback parser rescans the enclosing array after every object, which makes
// a file of n objects take n² steps.)
class DocumentBuilder final : public nlohmann::json_sax<Json> {
 public:
  DocumentBuilder(std::string_view text, Json& root) : text_(text), root_(root) {}

  bool null() override { return Add(nullptr); }
  bool boolean(bool value) override { return Add(value); }
  bool number_integer(number_integer_t value) override { return Add(value); }
  bool number_unsigned(number_unsigned_t value) override { return Add(value); }
  bool number_float(number_float_t value, const string_t&) override { return Add(value); }
  bool string(string_t& value) override { return Add(std::move(value)); }
  bool binary(binary_t& value) override { return Add(Json::binary(std::move(value))); }
  bool start_object(std::size_t) override { return Open(Json::object(), false); }
  bool start_array(std::size_t) override { return Open(Json::array(), true); }
  bool end_object() override { return Close(); }
  bool end_array() override { return Close(); }

  bool key(string_t& key) override {
    Container& object = open_.back();
    // The member is made now, its value placed into it as that starts: one look-up per key. A
    // key given twice keeps the place of its first (the later value replaces the earlier).
    auto [member, added] = object.value->get_ref<Json::object_t&>().try_emplace(std::move(key));
    object.key = member->first;
    object.member = &member->second;
    if (!added && !failure_)
      failure_ = ParseFailure{Pointer(), "duplicate key \"" + member->first + "\""};
    return true;
  }

  bool parse_error(std::size_t position, const std::string& token,
                   const nlohmann::detail::exception& e) override {
    if (e.id == kNumberOverflow) {
      // The library's message has neither the place nor the value's path.
      const std::size_t start = position >= token.size() ? position - token.size() : 0;
      syntax_ = ParseFailure{Pointer(), "number " + Quoted(token) + " is out of range (" +
                                            LineAndColumn(text_, start) + ")"};
      return false;
    }
    // Drop the library's "[json.exception.parse_error.101] " prefix.
    std::string message = e.what();
    if (auto end = message.find("] "); message.rfind("[json.", 0) == 0 && end != std::string::npos)
      message = message.substr(end + 2);
    syntax_ = ParseFailure{"", message};
    return false;
  }

  std::optional<ParseFailure> Failure() const { return syntax_ ? syntax_ : failure_; }
  bool HasSyntaxError() const { return syntax_.has_value(); }

 private:
  struct Container {
    Json* value = nullptr;
    bool isArray = false;
    std::size_t index = 0;   // items added so far (arrays)
    std::string_view key;    // of the member being read (objects), held by the object
    Json* member = nullptr;  // its value
  };

  Json* Place(Json value) {
    if (open_.empty()) {
      root_ = std::move(value);
      return &root_;
    }
    Container& top = open_.back();
    if (top.isArray) {
      ++top.index;
      top.value->push_back(std::move(value));
      return &top.value->back();
    }
    *top.member = std::move(value);
    return top.member;
  }

  bool Add(Json value) {
    Place(std::move(value));
    return true;
  }

  bool Open(Json container, bool isArray) {
    Json* placed = Place(std::move(container));
    open_.push_back(Container{placed, isArray, 0, {}});
    return true;
  }

  bool Close() {
    open_.pop_back();
    return true;
  }

  static constexpr int kNumberOverflow = 406;

  // The JSON pointer of the current key, or of the value being read: an enclosing array's
  // container is its last item, an innermost array's value is the item after its last.
  std::string Pointer() const {
    std::string pointer;
    for (std::size_t i = 0; i < open_.size(); ++i) {
      if (!open_[i].isArray)
        AppendPointer(pointer, open_[i].key);
      else
        AppendPointer(pointer, i + 1 < open_.size() ? open_[i].index - 1 : open_[i].index);
    }
    return pointer;
  }

  std::string_view text_;
  Json& root_;
  std::vector<Container> open_;
  std::optional<ParseFailure> failure_;
  std::optional<ParseFailure> syntax_;
};

}  // namespace

bool IsPacked(std::string_view bytes) {
  return bytes.starts_with("\xd9\xd9\xf7");
}

Result<void, ParseFailure> ParsePacked(std::string_view bytes, Json& out) {
  out = nullptr;
  DocumentBuilder builder(bytes, out);
  Json::sax_parse(bytes.substr(3), &builder, Json::input_format_t::cbor);
  if (auto failure = builder.Failure()) {
    out = nullptr;
    return *failure;
  }
  return {};
}

Result<void, ParseFailure> Parse(std::string_view text, Json& out) {
  if (TakesPackedJson() && IsPacked(text)) return ParsePacked(text, out);
  out = nullptr;
  DocumentBuilder builder(text, out);
  Json::sax_parse(text, &builder);
  // The parser takes a NUL byte for the end of the text: a document before one would be read
  // as the whole file, and whatever follows lost. (Inside a document a NUL is a syntax error.)
  if (const std::size_t nul = text.find('\0');
      nul != std::string_view::npos && !builder.HasSyntaxError()) {
    out = nullptr;
    return ParseFailure{"", "parse error at " + LineAndColumn(text, nul) +
                                ": text after the document (a NUL byte)"};
  }
  if (auto failure = builder.Failure()) {
    out = nullptr;
    return *failure;
  }
  return {};
}

// An empty string means that the value itself is the bad number; each caller then puts its own
// segment in front. With infinity second in the array under "a", the result grows from "" to "/1"
// to "/a/1".
std::optional<std::string> FindNonFinite(const OrderedJson& value) {
  if (value.is_number_float())
    return std::isfinite(value.get<double>()) ? std::nullopt : std::optional<std::string>("");
  std::size_t index = 0;
  // The is_structured test is essential: the library iterates a scalar as one element, itself, so
  // without it this would recurse forever.
  for (auto it = value.begin(); value.is_structured() && it != value.end(); ++it, ++index) {
    auto inner = FindNonFinite(*it);
    if (!inner) continue;
    std::string pointer;
    if (value.is_object())
      AppendPointer(pointer, it.key());
    else
      AppendPointer(pointer, index);
    return pointer + *inner;
  }
  return std::nullopt;
}

const char* KindOf(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::object:
      return "an object";
    case Json::value_t::array:
      return "an array";
    case Json::value_t::string:
      return "a string";
    case Json::value_t::boolean:
      return "a boolean";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
      return "an integer";
    case Json::value_t::number_float:
      return "a number";
    default:
      return "an unsupported value";
  }
}

void AppendPointer(std::string& pointer, std::string_view key) {
  pointer += '/';
  // Escaping in a single pass keeps the added tildes from being escaped again: a/b~ becomes
  // /a~1b~0.
  for (char c : key) {
    if (c == '~')
      pointer += "~0";
    else if (c == '/')
      pointer += "~1";
    else
      pointer += c;
  }
}

void AppendPointer(std::string& pointer, std::size_t index) {
  pointer += '/';
  pointer += std::to_string(index);
}

double FloatForText(float value) {
  if (!std::isfinite(value)) return value;
  return ParseDouble(ShortestText(value)).value_or(value);
}

double RoundDegrees(double degrees) {
  // Rounding must come before wrapping: 359.9996 rounds to 360 and wraps to 0, while the other
  // order would return 360.
  double d = std::round(degrees * 1000.0) / 1000.0;
  d = std::fmod(d, 360.0);
  // fmod keeps the sign of its input, so -90 is still -90 here and becomes 270.
  if (d < 0) d += 360.0;
  if (d >= 360.0 || d == 0.0) d = 0.0;  // also turns -0 into 0
  return d;
}

}  // namespace sky::json
