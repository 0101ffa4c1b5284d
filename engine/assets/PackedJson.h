#pragma once
// Whether the JSON reader takes a packed file (json::IsPacked): the page's copy of the assets is
// packed by web/pack-assets.mjs; a desktop build reads its files only as the JSON they are
// written in. The build picks the file that defines it (PackedJsonRefused.cpp or
// PackedJsonTaken.cpp).
namespace sky {

bool TakesPackedJson();

}  // namespace sky
