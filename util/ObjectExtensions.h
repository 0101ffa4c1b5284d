#pragma once
// Type tests, views and the deep copy through XML.
#include <optional>
#include <sstream>
#include <string>
#include <type_traits>

#include "engine/core/Log.h"
#include "util/XmlSerializer.h"

class ObjectExtensions {
 public:
  template <class T, class U>
  static bool IsA(const U* obj) {
    if (!obj) return false;
    if constexpr (std::is_base_of_v<T, U>)
      return true;
    else if constexpr (std::is_polymorphic_v<U>)
      return dynamic_cast<const T*>(obj) != nullptr;
    else
      return false;
  }
  template <class T, class U>
  static bool IsNotA(const U* obj) {
    return !IsA<T>(obj);
  }
  // `obj` viewed as a T, or nullptr when it is not one.
  template <class T, class U>
  static T* As(U* obj) {
    if (!IsA<T>(obj)) return nullptr;
    if constexpr (std::is_base_of_v<T, U>)
      return static_cast<T*>(obj);
    else
      return dynamic_cast<T*>(obj);
  }
  template <class U>
  static bool HasValue(const U* obj) {
    return obj != nullptr;
  }
  template <class U>
  static bool HasValue(const std::optional<U>& obj) {
    return obj.has_value();
  }

  // A deep copy made by writing `item` out as XML text and reading that text back; nothing for
  // an absent item, or (with an error line) when the text does not read back.
  template <class T>
  static std::optional<T> Clone(const T* item) {
    if (!item) return std::nullopt;
    pugi::xml_document out;
    pugi::xml_node root = out.append_child("Clone");
    XmlSerializer<T>::Write(root, *item);
    std::ostringstream text;
    out.save(text);

    pugi::xml_document in;
    const std::string xml = text.str();
    const pugi::xml_parse_result parsed = in.load_string(xml.c_str());
    T copy{};
    if (!parsed || !XmlSerializer<T>::Read(in.child("Clone"), copy)) {
      sky::Log::Error(std::string("Clone couldn't read back its XML: ") + parsed.description());
      return std::nullopt;
    }
    return copy;
  }
};
