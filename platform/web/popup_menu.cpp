// The web binding of TPopupMenu: a menu on the page, built afresh each time
// it opens; the chosen item's OnClick runs when the pupil chooses it.
#include "platform/popup_menu.h"

#include <vector>

#include "platform/web/dom.h"

namespace platform {

void TPopupMenu::Popup(int x, int y) {
  // One menu is open at a time; the page reports the chosen item's index.
  static const web::Handle menu = web::NewHandle();
  std::vector<web::MenuEntry> entries;
  for (TMenuItem* item : items_) entries.push_back({item->Caption(), item->Checked()});
  web::Listen(menu, [items = items_](web::EventKind kind, int index, int) {
    if (kind == web::EventKind::MenuChosen && index >= 0 && index < static_cast<int>(items.size()))
      items[static_cast<std::size_t>(index)]->Click();
  });
  web::ShowMenu(menu, x, y, entries);
}

}  // namespace platform
