#pragma once
// Edits to a text, each one replacing a range of its original bytes, made together: what lies
// outside every range stays byte for byte as it was.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class TextSplices {
 public:
  void Replace(std::size_t begin, std::size_t end, std::string text);
  void Insert(std::size_t at, std::string text) { Replace(at, at, std::move(text)); }
  bool Empty() const { return splices_.empty(); }
  // `original` with every splice made. A splice that starts before the end of a range another
  // one (starting earlier, or wider) replaces is dropped: its bytes go with that range.
  // Insertions at one place keep their order.
  std::string AppliedTo(std::string_view original) const;

 private:
  struct Splice {
    std::size_t begin;
    std::size_t end;
    std::string text;
  };
  std::vector<Splice> splices_;
};
