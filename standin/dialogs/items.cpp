// Items: the controls of a generic dialog that take a value from the caller and give it back.

#include <string>
#include <type_traits>

#include "host/dialogs.h"

namespace host {

namespace {

constexpr char kListSeparator = '@';

/// The value of a variable as an item holds it.
void TakeValue(ItemDataInfo& item, const ItemVariable& variable) {
  // Dispatches on the type of pointer the caller passed. With std::monostate there is no variable,
  // so the item keeps its reset value.
  std::visit(
      [&item](auto pointer) {
        using Pointer = decltype(pointer);
        if constexpr (!std::is_same_v<Pointer, std::monostate>) {
          // A null pointer of a real type counts as no variable: text and number stay as
          // InitItemData reset them.
          if (pointer == nullptr) return;
          if constexpr (std::is_same_v<Pointer, std::string*>) {
            item.text = *pointer;
          } else {
            item.number = static_cast<double>(*pointer);
          }
        }
      },
      variable);
}

}  // namespace

// Assigning a fresh ItemDataInfo first drops rows, text and buttons left from earlier use, so the
// other initialisers must set their own fields after this call.
void InitItemData(ItemDataInfo& item, ItemKind kind, ItemValueType type, ItemVariable variable) {
  item = ItemDataInfo{};
  item.kind = kind;
  item.type = type;
  TakeValue(item, variable);
}

void InitItemDataPair(ItemDataInfo& item, int buttons, ItemValueType type, ItemVariable variable) {
  InitItemData(item, ItemKind::kRadioGroup, type, variable);
  item.buttons = buttons;
}

// Splits at each separator: "a@@b" gives "a", "" and "b", while "a@" gives only "a", since start
// then equals the size and the loop ends. Empty text gives no rows.
void InitItemDataList(ItemDataInfo& item, std::string_view list_text, int selected) {
  std::vector<std::string> rows;
  std::size_t start = 0;
  while (start < list_text.size()) {
    const std::size_t end = list_text.find(kListSeparator, start);
    if (end == std::string_view::npos) {
      rows.emplace_back(list_text.substr(start));
      break;
    }
    rows.emplace_back(list_text.substr(start, end - start));
    start = end + 1;
  }
  InitItemDataList(item, std::move(rows), selected);
}

void InitItemDataList(ItemDataInfo& item, std::vector<std::string> rows, int selected) {
  InitItemData(item, ItemKind::kComboBox, ItemValueType::kShort);
  item.rows = std::move(rows);
  item.number = selected;
}

// The variable's type, not item.type, decides whether text or number is written back. An integer
// variable drops the fraction, so 2.9 is read as 2.
void ReadItemData(const ItemDataInfo& item, ItemVariable variable) {
  std::visit(
      [&item](auto pointer) {
        using Pointer = decltype(pointer);
        if constexpr (std::is_same_v<Pointer, std::monostate>) {
          return;
        } else {
          if (pointer == nullptr) return;
          using Value = std::remove_pointer_t<Pointer>;
          if constexpr (std::is_same_v<Value, std::string>) {
            *pointer = item.text;
          } else if constexpr (std::is_same_v<Value, bool>) {
            *pointer = item.number != 0.0;
          } else {
            *pointer = static_cast<Value>(item.number);
          }
        }
      },
      variable);
}

}  // namespace host
