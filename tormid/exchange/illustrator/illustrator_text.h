#pragma once
// Text of an Illustrator body in both of its dialects. The older one sets the font with "z",
// the text matrix with an array and one of "a", "e", "I", "o", "r", and makes one text object
// for every line shown with "t". The newer one brackets a text object of one of three kinds
// (point, area, path) with "To" and "TO", sets attributes with two-letter "T" operators and
// gathers the characters of "Tx" and "Tj" into the text builder until they are committed.
// Lengths from the file are points; what goes into the drawing is inches.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "host/entity.h"
#include "host/text.h"
#include "tormid/exchange/postscript/font_lookup.h"
#include "tormid/exchange/postscript/import_units.h"
#include "tormid/exchange/postscript/operand_stack.h"
#include "tormid/exchange/postscript/text_matrix.h"

namespace tormid::illustrator {

/// The operands and registers of the body that text operators read.
struct TextOperands {
  postscript::OperandStack& stack;
  const std::string& name;  // the last name token, without its "/"
  std::string& string;      // the last string token
  host::Handle target;      // where new objects go
};

class IllustratorText {
 public:
  IllustratorText(host::TextBuild& build, const postscript::ImportUnits& units, host::Handle layer);

  /// "z": font, size, leading, kern and alignment of the older dialect.
  void OldFont(TextOperands& in);
  /// "a", "e", "I", "o", "r": the text matrix of the older dialect, from the array at the mark.
  void OldMatrix(TextOperands& in, std::size_t array_mark);
  /// "t": one line of the older dialect. False when the host refused the text.
  bool OldShow(TextOperands& in);
  /// A two-letter "T" operator of the newer dialect, by its second letter. False when the host
  /// refused a text.
  bool Operator(char second, TextOperands& in);
  /// Commits the characters still waiting, at the end of the body.
  bool CommitPending();

  /// Colour operators choose the layer of the text that starts next.
  void SetLayer(host::Handle layer) { layer_ = layer; }

 private:
  enum class Kind : int { kPoint = 0, kArea = 1, kPath = 2 };

  void SetFont(std::string_view name);
  void StartObject(host::TextAlignment alignment);
  bool ShowString(const std::string& text, bool justify_left);
  bool Commit(bool with_break_advance);
  bool LineStep(double dx, double dy);
  /// The operators that begin objects and place lines; none for another letter.
  std::optional<bool> PlacementOperator(char second, TextOperands& in);
  /// The operators that set the font, spacing and kerning; false for another letter.
  bool StyleOperator(char second, TextOperands& in);
  void NewObjectState(TextOperands& in, double kind);
  bool LastIsLineBreak() const;
  double BreakAdvance() const;

  host::TextBuild& build_;
  const postscript::ImportUnits& units_;
  host::Handle layer_;

  postscript::AffineMatrix matrix_;
  std::optional<postscript::TextFrame> frame_;
  Kind kind_ = Kind::kPoint;
  postscript::FontChoice font_;
  double font_size_ = 1.0;
  double old_size_ = 1.0;
  double leading_ = 0.0;
  double kern_ = 0.0;  // inches, used once
  host::TextAlignment justification_ = host::TextAlignment::kLeft;
  double char_spacing_ = 0.0;  // inches
  double word_spacing_ = 0.0;  // inches
  double tracking_ = 0.0;      // fraction of the em
  double horizontal_scale_ = 1.0;
  host::TextCharRecord record_;
  double base_adjustment_ = 0.0;

  bool pending_ = false;
  std::size_t count_ = 0;
  std::optional<std::size_t> last_break_;
  bool kerned_since_break_ = false;
  host::Point2D line_origin_;
  host::Point2D line_step_;
  bool new_line_ = false;
  double line_advance_x_ = 0.0;  // inches
};

}  // namespace tormid::illustrator
