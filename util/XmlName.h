#pragma once
// Which names may stand as the local part of a new XML attribute's name.
#include <string_view>

// Valid UTF-8 spelling a name of the XML name productions with no colon, whose characters all lie
// in the Basic Multilingual Plane: XML before its fifth edition, and parsers still built on it,
// read no name with a character beyond it.
bool IsXmlLocalName(std::string_view name);
