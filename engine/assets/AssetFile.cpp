/*
 * Turns a JSON document into an Asset and an Asset back into JSON. Load reads the file and passes
 * it to Build, which looks the type name up in AssetTypes, creates the object with that entry's
 * factory and lets the type's FieldSet fill it. Write makes the same two lookups starting from the
 * object's C++ type. Errors gather in one ReadContext, and out is assigned only after every step
 * has succeeded, so a failed load leaves the caller's pointer as it was.
 */
#include "engine/assets/AssetFile.h"

#include "engine/assets/AssetPaths.h"
#include "engine/assets/AssetTypes.h"
#include "engine/assets/FieldCodec.h"
#include "engine/assets/FieldSet.h"
#include "engine/assets/SceneFile.h"

namespace sky::AssetFile {

LoadResult Build(const Json& document, const std::string& file, std::unique_ptr<Asset>& out) {
  ReadContext ctx(file);
  using Key = ReadContext::Key;
  if (!detail::Expect(document.is_object(), "an object with \"type\"", document, ctx))
    return *ctx.Error();
  for (auto it = document.begin(); it != document.end(); ++it) {
    if (it.key() != "type" && it.key() != "fields") {
      Key key(ctx, it.key());
      ctx.Fail("unknown key '" + it.key() + "' (expected type, fields)");
      return *ctx.Error();
    }
  }
  const AssetTypes::Entry* entry = nullptr;
  {
    Key key(ctx, "type");
    auto type = document.find("type");
    // Stands in for a missing "type", because the end iterator must not be dereferenced to get the
    // value passed to Expect.
    static const Json kNull;
    if (!detail::Expect(type != document.end() && type->is_string(), "an asset type name",
                        type != document.end() ? *type : kNull, ctx))
      return *ctx.Error();
    entry = AssetTypes::Get().Find(type->get<std::string>());
    if (!entry) {
      ctx.Fail("unknown asset type '" + type->get<std::string>() + "'");
      return *ctx.Error();
    }
  }
  std::unique_ptr<Asset> asset = entry->factory();
  // "fields" is optional: without it the asset stays as its factory made it.
  if (auto fields = document.find("fields"); fields != document.end()) {
    Key key(ctx, "fields");
    const FieldSet* set = FieldRegistry::Get().Find(entry->type);
    if (!set || !set->Read(set->FromTarget(asset.get()), *fields, ctx)) {
      // An error recorded while reading is kept; this message covers a type that has no field set,
      // where nothing was read.
      if (!ctx.Failed()) ctx.Fail(entry->name + " declares no fields");
      return *ctx.Error();
    }
  }
  out = std::move(asset);
  return {};
}

LoadResult Load(const std::string& path, std::unique_ptr<Asset>& out) {
  Json document;
  if (LoadResult read = SceneFile::ReadJson(path, document); !read) return read;
  return Build(document, AssetPaths::Display(path), out);
}

OrderedJson Write(const Asset& asset) {
  const AssetTypes::Entry* entry = AssetTypes::Get().Find(typeid(asset));
  if (!entry) return nullptr;
  WriteContext ctx;
  OrderedJson out = OrderedJson::object();
  out["type"] = entry->name;
  const FieldSet* set = FieldRegistry::Get().Find(entry->type);
  out["fields"] =
      set ? set->Write(set->FromTarget(const_cast<Asset*>(&asset)), ctx) : OrderedJson::object();
  return out;
}

bool IsSafeRelativePath(const std::string& path) {
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos) return false;
  std::size_t start = 0;
  // The <= lets a trailing slash be caught: for "a/" start becomes 2, equal to the size, and the
  // empty last part is rejected. Only whole parts are compared, so "a..b" passes.
  while (start <= path.size()) {
    const std::size_t slash = path.find('/', start);
    const std::string part = path.substr(start, slash == std::string::npos ? slash : slash - start);
    if (part.empty() || part == "." || part == "..") return false;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return true;
}

}  // namespace sky::AssetFile
