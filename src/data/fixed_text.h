// A fixed-width, blank-padded character field of a record.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace bravello {

template <std::size_t N>
class FixedText {
 public:
  FixedText() { bytes_.fill(' '); }
  explicit FixedText(std::string_view text) { Set(text); }

  // Stores the text, cut to N characters or padded with blanks.
  void Set(std::string_view text) {
    bytes_.fill(' ');
    std::copy_n(text.begin(), std::min(text.size(), N), bytes_.begin());
  }
  // All N characters as stored.
  [[nodiscard]] std::string Text() const { return std::string(bytes_.begin(), bytes_.end()); }
  // Without the trailing blanks.
  [[nodiscard]] std::string Trimmed() const {
    std::size_t n = N;
    while (n > 0 && bytes_[n - 1] == ' ') --n;
    return std::string(bytes_.begin(), bytes_.begin() + static_cast<std::ptrdiff_t>(n));
  }
  [[nodiscard]] const std::array<char, N>& Bytes() const { return bytes_; }
  std::array<char, N>& Bytes() { return bytes_; }
  static constexpr std::size_t kWidth = N;

  friend bool operator==(const FixedText&, const FixedText&) = default;

 private:
  std::array<char, N> bytes_{};
};

}  // namespace bravello
