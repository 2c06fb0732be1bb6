// Entries that only the test page has: they put the program in states that
// its own texts never reach, through the same handlers and the same guard.
#include <emscripten/emscripten.h>

#include <string>

#include "platform/dispatch.h"
#include "platform/exceptions.h"
#include "ui/unit1.h"

extern "C" {

// Writes a text into the time field, as no handler would ("abc").
EMSCRIPTEN_KEEPALIVE void velmora_test_set_time_field(const char* text) {
  if (ui::Form1) ui::Form1->Edit2->SetText(text);
}

// Raises an Exception with the message inside a handler's guard.
EMSCRIPTEN_KEEPALIVE void velmora_test_raise(const char* message) {
  const std::string text = message;
  platform::Dispatch([&] { throw platform::Exception(text); });
}

}
