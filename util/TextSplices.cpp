/*
 * Collects edits whose offsets all refer to the original text and applies them in one pass, so no
 * edit shifts another's range.
 */
#include "util/TextSplices.h"

#include <algorithm>

void TextSplices::Replace(std::size_t begin, std::size_t end, std::string text) {
  // An end before the begin becomes an insertion at begin.
  splices_.push_back({begin, std::max(begin, end), std::move(text)});
}

std::string TextSplices::AppliedTo(std::string_view original) const {
  std::vector<const Splice*> ordered;
  for (const Splice& splice : splices_) ordered.push_back(&splice);
  // The widest range first among those starting at one place, so that it takes the others.
  std::stable_sort(ordered.begin(), ordered.end(), [](const Splice* a, const Splice* b) {
    return a->begin != b->begin ? a->begin < b->begin : a->end > b->end;
  });
  std::string result;
  result.reserve(original.size());
  std::size_t copied = 0;
  for (const Splice* splice : ordered) {
    // Also drops ranges past the end. In "abcdef", replacing 1..3 by "X" and 2..5 by "Y" gives
    // "aXdef": copied is 3 when the second comes up.
    if (splice->begin < copied || splice->end > original.size()) continue;
    result.append(original.substr(copied, splice->begin - copied));
    result += splice->text;
    copied = splice->end;
  }
  result.append(original.substr(copied));
  return result;
}
