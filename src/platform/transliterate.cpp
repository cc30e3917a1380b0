#include "platform/transliterate.h"

#include <iconv.h>
#include <locale.h>

#include <cerrno>
#include <string>

#include "platform/cp437.h"

namespace bravello {

namespace {

// Converts all of `in` from one character set to another; nothing on any failure. `lossy`
// counts the characters that were transliterated or replaced.
std::optional<std::string> Convert(const char* to, const char* from, const std::string& in,
                                   std::size_t& lossy) {
  iconv_t cd = ::iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::string out(16 + 8 * in.size(), '\0');
  char* src = const_cast<char*>(in.data());
  std::size_t srcLeft = in.size();
  char* dst = out.data();
  std::size_t dstLeft = out.size();
  std::size_t r = ::iconv(cd, &src, &srcLeft, &dst, &dstLeft);
  ::iconv_close(cd);
  if (r == static_cast<std::size_t>(-1) || srcLeft != 0) return std::nullopt;
  lossy = r;
  out.resize(out.size() - dstLeft);
  return out;
}

// The thread's locale for character handling set to C.UTF-8 while it lives: the C library's
// transliteration tables belong to the locale, and the program itself runs in the C locale.
class Utf8Locale {
 public:
  Utf8Locale() : own_(::newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr))) {
    if (own_ != nullptr) old_ = ::uselocale(own_);
  }
  ~Utf8Locale() {
    if (own_ == nullptr) return;
    ::uselocale(old_);
    ::freelocale(own_);
  }
  Utf8Locale(const Utf8Locale&) = delete;
  Utf8Locale& operator=(const Utf8Locale&) = delete;
  [[nodiscard]] bool Ok() const { return own_ != nullptr; }

 private:
  locale_t own_;
  locale_t old_ = nullptr;
};

}  // namespace

std::optional<std::u32string> TransliteratedToCp437(char32_t c) {
  std::string utf8;
  AppendUtf8(c, utf8);
  Utf8Locale locale;
  if (!locale.Ok()) return std::nullopt;
  std::size_t lossy = 0;
  std::optional<std::string> codes = Convert("IBM437//TRANSLIT", "UTF-8", utf8, lossy);
  // A character the library cannot transliterate comes out as "?".
  if (!codes || codes->empty() || (*codes == "?" && c != U'?')) return std::nullopt;
  std::size_t unused = 0;
  std::optional<std::string> back = Convert("UTF-8", "IBM437", *codes, unused);
  if (!back) return std::nullopt;
  return DecodeUtf8(*back);
}

}  // namespace bravello
