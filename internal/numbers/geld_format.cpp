/*
 * Does the rounding in decimal arithmetic, where the first failed step ends the call with its
 * error, and the padding and grouping purely on text, so no digit passes through a binary double.
 */
#include "internal/numbers/geld_format.h"

#include "internal/numbers/dezimal.h"

namespace brumo::numbers {

NumberResult<const Dezimal*> GeldRoundToStep(const Dezimal& amount, const Dezimal& step) {
  auto quotient = DezimalDiv(amount, step);
  if (!quotient) return quotient;
  // For amount 12.37 and step 0.05 the quotient 247.4 becomes 247, and the product is 12.35.
  auto whole = DezimalRoundHalfEven(**quotient, 0);
  if (!whole) return whole;
  return DezimalMul(**whole, step);
}

NumberResult<std::string> GeldFixedPlaces(const Dezimal& amount, int32_t places) {
  auto rounded = DezimalRoundHalfEven(amount, places);
  if (!rounded) return std::move(rounded).error();
  std::string text = DezimalText(**rounded);
  if (places == 0) return text;
  size_t point = text.find('.');
  size_t have = point == std::string::npos ? 0 : text.size() - point - 1;
  if (point == std::string::npos) text += '.';
  // DezimalText drops trailing zeros, so they are put back: 1.5 at two places has one fraction
  // digit and gains one zero.
  text.append(static_cast<size_t>(places) - have, '0');
  return text;
}

static std::string groupThousands(std::string_view whole, std::string_view sep) {
  std::string out;
  if (!whole.empty() && whole[0] == '-') {
    out += '-';
    whole.remove_prefix(1);
  }
  if (sep.empty() || whole.size() < 4) {
    out += whole;
    return out;
  }
  // The first group takes the odd digits so that the rest splits into full threes: 1234567 gives
  // 1, 234, 567.
  size_t first = whole.size() % 3 == 0 ? 3 : whole.size() % 3;
  out += whole.substr(0, first);
  for (size_t i = first; i < whole.size(); i += 3) {
    out += sep;
    out += whole.substr(i, 3);
  }
  return out;
}

std::string GeldNumberText(std::string_view amount, std::string_view sep, std::string_view mark) {
  size_t point = amount.find('.');
  // Without a point, npos makes substr take the whole text.
  std::string out = groupThousands(amount.substr(0, point), sep);
  if (point != std::string_view::npos) {
    out += mark;
    out += amount.substr(point + 1);
  }
  return out;
}

}  // namespace brumo::numbers
