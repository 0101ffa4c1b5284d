#pragma once
// JSON helpers shared by the scene, template and asset files: the document types, JSON-pointer
// paths, kind names for error messages, and number forms that survive a save/load round trip.
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Result.h"

namespace sky {

// Files are read into Json; written from OrderedJson so that keys keep declaration order.
using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

namespace json {
struct ParseFailure {
  std::string path;  // JSON pointer of the bad key; empty for a syntax error
  std::string message;
};
// Parses JSON text: the whole text is the document. A key given twice in one object is an
// error (the library would silently keep the last one), and so is a NUL byte after the
// document (the library would stop there). A number beyond a double fails at its path.
// Where the build takes the packed form (the page's copy of the assets, see PackedJson.h), a
// packed file is read with ParsePacked.
Result<void, ParseFailure> Parse(std::string_view text, Json& out);
// The packed form of a JSON file (web/pack-assets.mjs): the same document as CBOR, after CBOR's
// self-describing tag, which no JSON text starts with.
bool IsPacked(std::string_view bytes);
// Reads a packed file as Parse reads its text: the same document, and a key given twice the same
// error (a damaged file fails at the byte its reader stopped at).
Result<void, ParseFailure> ParsePacked(std::string_view bytes, Json& out);
// The JSON pointer of the first number that is not finite (the library writes it as null).
std::optional<std::string> FindNonFinite(const OrderedJson& value);
// "a string", "a number", "an object", ... for "expected X, got Y" messages.
const char* KindOf(const Json& value);
// Appends "/key" to a JSON pointer, escaping "~" and "/".
void AppendPointer(std::string& pointer, std::string_view key);
void AppendPointer(std::string& pointer, std::size_t index);
// The double whose shortest text is the float's shortest text, so that a float written and
// read back is the same float, printed the same way.
double FloatForText(float value);
// Degrees rounded to a thousandth and wrapped to [0, 360).
double RoundDegrees(double degrees);
}  // namespace json

}  // namespace sky
