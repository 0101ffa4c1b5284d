/*
 * Maps C++ values to the content of an XML element and back, with the conversion picked at compile
 * time from the value's type. WriteXmlField creates a named child and passes it to the serializer
 * of the field's type; ReadXmlField finds the child by the same name and does the reverse. Vectors
 * and classes go through the same template again, so nested data becomes nested elements.
 */
#pragma once
// Writes values to XML elements and reads them back (pugixml). Numbers, booleans, strings,
// decimals and vectors of those are built in; a class takes part by providing
//   void WriteXml(pugi::xml_node& node) const;   and   bool ReadXml(const pugi::xml_node& node);
#include <pugixml.hpp>

#include <string>
#include <type_traits>
#include <vector>

#include "util/Decimal.h"

// Declared but not defined, so a type without a matching specialization fails to compile.
template <class T, class Enable = void>
struct XmlSerializer;

template <class T>
struct XmlSerializer<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
  static void Write(pugi::xml_node& node, const T& value) {
    // Values are widened to one of three types, so every integer width shares a setter and a char
    // is written as a number: 'A' becomes 65.
    if constexpr (std::is_floating_point_v<T>)
      node.text().set(static_cast<double>(value));  // shortest round-trip text for doubles
    else if constexpr (std::is_signed_v<T>)
      node.text().set(static_cast<long long>(value));
    else
      node.text().set(static_cast<unsigned long long>(value));
  }
  static bool Read(const pugi::xml_node& node, T& value) {
    // Empty or non-numeric text reads as 0 and still counts as success.
    if constexpr (std::is_floating_point_v<T>)
      value = static_cast<T>(node.text().as_double());
    else if constexpr (std::is_signed_v<T>)
      value = static_cast<T>(node.text().as_llong());
    else
      value = static_cast<T>(node.text().as_ullong());
    return true;
  }
};

template <>
struct XmlSerializer<bool> {
  static void Write(pugi::xml_node& node, bool value) { node.text().set(value ? "true" : "false"); }
  static bool Read(const pugi::xml_node& node, bool& value) {
    // Goes by the first character: "1", "true" and "yes" are true, while "0", "no" and empty text
    // are false.
    value = node.text().as_bool();
    return true;
  }
};

template <>
struct XmlSerializer<std::string> {
  static void Write(pugi::xml_node& node, const std::string& value) {
    node.text().set(value.c_str());
  }
  static bool Read(const pugi::xml_node& node, std::string& value) {
    value = node.text().get();
    return true;
  }
};

template <>
struct XmlSerializer<Decimal> {
  static void Write(pugi::xml_node& node, const Decimal& value) {
    node.text().set(value.ToString().c_str());
  }
  static bool Read(const pugi::xml_node& node, Decimal& value) {
    auto parsed = Decimal::Parse(node.text().get());
    // On text that does not parse, `value` keeps what it had.
    if (parsed) value = *parsed;
    return parsed.has_value();
  }
};

template <class T>
struct XmlSerializer<std::vector<T>> {
  static void Write(pugi::xml_node& node, const std::vector<T>& values) {
    // An empty vector adds no Item, but its field element still exists, so it reads back as empty
    // and not as missing.
    for (const T& v : values) {
      pugi::xml_node item = node.append_child("Item");
      XmlSerializer<T>::Write(item, v);
    }
  }
  static bool Read(const pugi::xml_node& node, std::vector<T>& values) {
    // Old contents are dropped first. If an item fails, the vector is left with the items read
    // before it.
    values.clear();
    for (pugi::xml_node item : node.children("Item")) {
      T v{};
      if (!XmlSerializer<T>::Read(item, v)) return false;
      values.push_back(std::move(v));
    }
    return true;
  }
};

// Both methods are required; a class with only one of them does not match.
template <class T>
    struct XmlSerializer < T,
    std::enable_if_t < std::is_class_v<T>&& requires(const T& c, T& m, pugi::xml_node& n) {
  c.WriteXml(n);
  { m.ReadXml(n) } -> std::convertible_to<bool>;
} >> {static void Write(pugi::xml_node & node, const T& value){value.WriteXml(node);
}
static bool Read(const pugi::xml_node& node, T& value) {
  return value.ReadXml(node);
}
}
;

// Helpers for a class's WriteXml / ReadXml: one child element per field.
template <class T>
void WriteXmlField(pugi::xml_node& node, const char* name, const T& value) {
  // Appends each time, so a name written twice gives two children, of which ReadXmlField reads the
  // first.
  pugi::xml_node child = node.append_child(name);
  XmlSerializer<T>::Write(child, value);
}
template <class T>
bool ReadXmlField(const pugi::xml_node& node, const char* name, T& value) {
  pugi::xml_node child = node.child(name);
  // A missing child returns false and leaves `value` alone, so a default set beforehand survives.
  return child && XmlSerializer<T>::Read(child, value);
}
