#pragma once
// Context menus from the keyboard: Shift+F10 and the Menu key open the
// focused control's menu (a field's edit menu, the window's menu elsewhere)
// at that control, with its first item highlighted, as a right click opens
// it at the pointer.

namespace platform {

// Takes the two keys from now on; once is enough.
void OpenMenusFromKeyboard();

}  // namespace platform
