// The web binding's context menu: a menu on the page, built afresh each time
// it opens; the chosen item's OnClick runs when the pupil chooses it.
#include <vector>

#include "platform/popup_menu.h"
#include "platform/web/dom.h"
#include "platform/web/toolkit.h"

namespace platform {

void ShowWebMenu(TPopupMenu& popup, int x, int y) {
  // One menu is open at a time; the page reports the chosen item's index.
  static const web::Handle menu = web::NewHandle();
  std::vector<web::MenuEntry> entries;
  for (TMenuItem* item : popup.Items()) entries.push_back({item->Caption(), item->Checked()});
  web::Listen(menu, [items = popup.Items()](web::EventKind kind, int index, int) {
    if (kind != web::EventKind::MenuChosen || index < 0 || index >= static_cast<int>(items.size())) return false;
    items[static_cast<std::size_t>(index)]->Click();
    return true;
  });
  web::ShowMenu(menu, x, y, entries);
}

}  // namespace platform
