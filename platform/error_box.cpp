#include "platform/error_box.h"

#include "platform/peer.h"
#include "platform/held_press.h"

namespace platform {

bool ShowErrorBox(const TErrorBoxRequest& request, const TForm* owner) {
  return Toolkit().ShowErrorBox(request, owner);
}

void ReleasePointerCapture() {
  THeldPress::EndAny();
  Toolkit().ReleasePointerCapture();
}

std::string ErrorBoxText(const std::string& message) {
  // Every byte of a multi-byte character is above 0x7F, so comparing the last
  // byte decides for the last character as a whole.
  if (!message.empty() && static_cast<unsigned char>(message.back()) > static_cast<unsigned char>('.'))
    return message + ".";
  return message;
}

}  // namespace platform
