#include "runner/svg_path_text.h"

#include <charconv>

namespace runner {

namespace {
// Enough for any double in its shortest form, sign and exponent included.
constexpr std::size_t kNumberRoom = 32;
}  // namespace

void SvgPathText::Letter(char letter) {
  if (started_) text_ += ' ';
  started_ = true;
  text_ += letter;
}

void SvgPathText::Point(host::Point2D point) {
  char buffer[2 * kNumberRoom + 2];
  char* at = buffer;
  *at++ = ' ';
  at = std::to_chars(at, buffer + sizeof buffer, point.x).ptr;
  *at++ = ' ';
  at = std::to_chars(at, buffer + sizeof buffer, point.y).ptr;
  text_.append(buffer, at);
}

void SvgPathText::MoveTo(host::Point2D point) {
  if (!with_text_) return;
  Letter('M');
  Point(point);
}

void SvgPathText::LineTo(host::Point2D point) {
  if (!with_text_) return;
  Letter('L');
  Point(point);
}

void SvgPathText::CurveTo(host::Point2D control1, host::Point2D control2, host::Point2D end) {
  if (!with_text_) return;
  Letter('C');
  Point(control1);
  Point(control2);
  Point(end);
}

void SvgPathText::Close() {
  if (with_text_) Letter('Z');
}

}  // namespace runner
