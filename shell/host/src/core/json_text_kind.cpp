#include "core/json_text_kind.h"

#include <vector>

namespace kelbo {

namespace {

constexpr std::u16string_view space = u" \t\n\r";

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
  explicit Scanner(std::u16string_view text) : text_(text) {}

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
        if (closers_.empty()) return position_ == text_.size();
        if (takes(u',')) {
          if (closers_.back() == u'}' && !memberName()) return false;
          break;
        }
        if (!takes(closers_.back())) return false;
        closers_.pop_back();
      }
    }
  }

 private:
  bool at(char16_t c) const { return position_ < text_.size() && text_[position_] == c; }
  bool takes(char16_t c) {
    if (!at(c)) return false;
    ++position_;
    return true;
  }
  void skipSpace() {
    while (position_ < text_.size() && space.find(text_[position_]) != space.npos) ++position_;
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
    while (position_ < text_.size()) {
      const char16_t c = text_[position_++];
      // Nearly every character of a document: decided with as few comparisons as possible.
      if (c >= 0x20 && c != u'"' && c != u'\\' && !isSurrogate(c)) continue;
      if (c == u'"') return true;
      if (c == u'\\') {
        if (!escape()) return false;
      } else if (isHighSurrogate(c) && position_ < text_.size() &&
                 isLowSurrogate(text_[position_])) {
        ++position_;
      } else {
        return false;  // a control character or a lone surrogate
      }
    }
    return false;
  }

  bool escape() {
    if (takes(u'u')) {
      for (int digit = 0; digit < 4; ++digit, ++position_)
        if (position_ == text_.size() || !isHexDigit(text_[position_])) return false;
      return true;
    }
    constexpr std::u16string_view escaped = u"\"\\/bfnrt";
    return position_ < text_.size() && escaped.find(text_[position_++]) != escaped.npos;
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
    const std::size_t start = position_;
    while (position_ < text_.size() && isDigit(text_[position_])) ++position_;
    return position_ > start;
  }

  bool word(std::u16string_view expected) {
    if (text_.substr(position_, expected.size()) != expected) return false;
    position_ += expected.size();
    return true;
  }

  std::u16string_view text_;
  std::size_t position_ = 0;
  std::vector<char16_t> closers_;
};

}  // namespace

JsonTextKind jsonTextKind(std::u16string_view text) {
  if (!Scanner(text).wholeTextIsOneValue()) return JsonTextKind::notJson;
  return text[text.find_first_not_of(space)] == u'{' ? JsonTextKind::object
                                                     : JsonTextKind::otherValue;
}

}  // namespace kelbo
