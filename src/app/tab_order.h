// The buttons of a window's layout in the order that Tab moves through
// them: the toolkits make them in this order, so that their own focus order
// follows it.
#ifndef KESTRIN_APP_TAB_ORDER_H
#define KESTRIN_APP_TAB_ORDER_H

#include <algorithm>
#include <cstddef>
#include <vector>

#include "app/form_layout.h"

namespace kestrin {

template <typename Control, size_t N>
std::vector<const Control*> ButtonsInTabOrder(const Control (&controls)[N]) {
  std::vector<const Control*> buttons;
  for (const Control& c : controls) {
    if (c.kind == ControlKind::kButton) buttons.push_back(&c);
  }
  std::stable_sort(buttons.begin(), buttons.end(),
                   [](const Control* a, const Control* b) { return a->tab_order < b->tab_order; });
  return buttons;
}

}  // namespace kestrin

#endif  // KESTRIN_APP_TAB_ORDER_H
