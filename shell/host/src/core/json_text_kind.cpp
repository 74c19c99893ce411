#include "core/json_text_kind.h"

#include <vector>

namespace kelbo {

namespace {

bool isSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; }
bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool isHexDigit(char16_t c) {
  return isDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}
bool isSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDFFF; }
bool isHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool isLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Follows JSON's grammar with a list of the objects and arrays still open instead of recursion, so
// that a deeply nested text cannot exhaust the call stack.
class Scanner {
 public:
  explicit Scanner(const TextPieces& nextPiece) : nextPiece_(nextPiece) {}

  JsonTextKind kind() {
    skipSpace();
    const bool object = at(u'{');
    if (!wholeTextIsOneValue()) return JsonTextKind::notJson;
    return object ? JsonTextKind::object : JsonTextKind::otherValue;
  }

 private:
  bool wholeTextIsOneValue() {
    for (;;) {
      // A value starts here.
      skipSpace();
      if (takes(u'{')) {
        skipSpace();
        if (!takes(u'}')) {
          closers_.push_back(u'}');
          if (!memberName()) return false;
          continue;
        }
      } else if (takes(u'[')) {
        skipSpace();
        if (!takes(u']')) {
          closers_.push_back(u']');
          continue;
        }
      } else if (!scalar()) {
        return false;
      }
      // A value ended here: close what ends with it, up to a comma that asks for the next one.
      for (;;) {
        skipSpace();
        if (closers_.empty()) return !more();
        if (takes(u',')) {
          if (closers_.back() == u'}' && !memberName()) return false;
          break;
        }
        if (!takes(closers_.back())) return false;
        closers_.pop_back();
      }
    }
  }

  // Whether a code unit is left to read; moves on to the next piece where this one is used up.
  bool more() {
    while (position_ == piece_.size()) {
      if (ended_) return false;
      piece_ = nextPiece_();
      position_ = 0;
      ended_ = piece_.empty();
    }
    return true;
  }
  bool at(char16_t c) { return more() && piece_[position_] == c; }
  bool takes(char16_t c) {
    if (!at(c)) return false;
    ++position_;
    return true;
  }
  void skipSpace() {
    while (more() && isSpace(piece_[position_])) ++position_;
  }

  // A member's name and its colon, up to its value.
  bool memberName() {
    skipSpace();
    if (!string()) return false;
    skipSpace();
    return takes(u':');
  }

  bool scalar() {
    if (at(u'"')) return string();
    if (at(u't')) return word(u"true");
    if (at(u'f')) return word(u"false");
    if (at(u'n')) return word(u"null");
    return number();
  }

  bool string() {
    if (!takes(u'"')) return false;
    while (more()) {
      const char16_t c = piece_[position_++];
      // Nearly every character of a document: decided with as few comparisons as possible.
      if (c >= 0x20 && c != u'"' && c != u'\\' && !isSurrogate(c)) continue;
      if (c == u'"') return true;
      if (c == u'\\') {
        if (!escape()) return false;
      } else if (!isHighSurrogate(c) || !more() || !isLowSurrogate(piece_[position_++])) {
        return false;  // a control character or a lone surrogate
      }
    }
    return false;
  }

  bool escape() {
    if (takes(u'u')) {
      for (int digit = 0; digit < 4; ++digit, ++position_)
        if (!more() || !isHexDigit(piece_[position_])) return false;
      return true;
    }
    constexpr std::u16string_view escaped = u"\"\\/bfnrt";
    return more() && escaped.find(piece_[position_++]) != escaped.npos;
  }

  bool number() {
    takes(u'-');
    if (!takes(u'0') && !digits()) return false;
    if (takes(u'.') && !digits()) return false;
    if (takes(u'e') || takes(u'E')) {
      if (!takes(u'+')) takes(u'-');
      if (!digits()) return false;
    }
    return true;
  }

  bool digits() {
    bool any = false;
    for (; more() && isDigit(piece_[position_]); ++position_) any = true;
    return any;
  }

  bool word(std::u16string_view expected) {
    for (const char16_t c : expected)
      if (!takes(c)) return false;
    return true;
  }

  const TextPieces& nextPiece_;
  std::u16string_view piece_;
  std::size_t position_ = 0;
  bool ended_ = false;
  std::vector<char16_t> closers_;
};

}  // namespace

JsonTextKind jsonTextKind(const TextPieces& nextPiece) { return Scanner(nextPiece).kind(); }

}  // namespace kelbo
