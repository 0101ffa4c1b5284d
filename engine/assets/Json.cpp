#include "engine/assets/Json.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

namespace sky::json {
namespace {

// Where the parser is: one entry per open object or array.
struct OpenContainer {
  bool isArray = false;
  std::size_t index = 0;          // of the array item being read
  std::string key;                // of the object member being read
  std::vector<std::string> keys;  // seen in this object so far
};

std::string PointerOf(const std::vector<OpenContainer>& open, std::string_view last) {
  std::string pointer;
  for (std::size_t i = 0; i + 1 < open.size(); ++i) {
    if (open[i].isArray)
      AppendPointer(pointer, open[i].index);
    else
      AppendPointer(pointer, open[i].key);
  }
  AppendPointer(pointer, last);
  return pointer;
}

}  // namespace

Result<void, ParseFailure> Parse(std::string_view text, Json& out) {
  std::vector<OpenContainer> open;
  std::optional<ParseFailure> duplicate;
  auto itemDone = [&] {
    if (!open.empty() && open.back().isArray) ++open.back().index;
  };
  const Json::parser_callback_t track = [&](int, Json::parse_event_t event, Json& parsed) {
    using E = Json::parse_event_t;
    switch (event) {
      case E::object_start:
      case E::array_start:
        open.emplace_back().isArray = event == E::array_start;
        break;
      case E::object_end:
      case E::array_end:
        open.pop_back();
        itemDone();
        break;
      case E::key: {
        OpenContainer& object = open.back();
        object.key = parsed.get_ref<const std::string&>();
        if (std::find(object.keys.begin(), object.keys.end(), object.key) != object.keys.end()) {
          if (!duplicate)
            duplicate =
                ParseFailure{PointerOf(open, object.key), "duplicate key \"" + object.key + "\""};
        } else {
          object.keys.push_back(object.key);
        }
        break;
      }
      case E::value:
        itemDone();
        break;
    }
    return true;
  };
  try {
    out = Json::parse(text, track);
  } catch (const Json::exception& e) {
    // Drop the library's "[json.exception.parse_error.101] " prefix.
    std::string message = e.what();
    if (auto end = message.find("] "); message.rfind("[json.", 0) == 0 && end != std::string::npos)
      message = message.substr(end + 2);
    return ParseFailure{"", message};
  }
  if (!duplicate) return {};
  out = nullptr;
  return *duplicate;
}

std::optional<std::string> FindNonFinite(const OrderedJson& value) {
  if (value.is_number_float())
    return std::isfinite(value.get<double>()) ? std::nullopt : std::optional<std::string>("");
  std::size_t index = 0;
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
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  double out = value;
  std::from_chars(text, end, out);
  return out;
}

double RoundDegrees(double degrees) {
  double d = std::round(degrees * 1000.0) / 1000.0;
  d = std::fmod(d, 360.0);
  if (d < 0) d += 360.0;
  if (d >= 360.0 || d == 0.0) d = 0.0;  // also turns -0 into 0
  return d;
}

}  // namespace sky::json
