// Linux desktops keep the setting in GSettings, as GNOME's own programs read
// it: org.gnome.desktop.a11y.interface high-contrast (GNOME 42 and later),
// and before that the GTK theme org.gnome.desktop.interface gtk-theme named
// "HighContrast" or "HighContrastInverse". Both are read; either asks for
// high contrast. A schema that the machine lacks is no setting (looked up
// first: GSettings aborts on an unknown schema). Changes arrive as the
// settings' "changed" signals through GLib's main loop, which Qt's event
// loop runs on Linux.
//
// The settings are read only from a store that the session keeps already:
// dconf's (the desktop's default store), once a program of the session has
// made its runtime file, or the backend that GSETTINGS_BACKEND names. dconf
// makes that file on its first read (in the home, outside a login session),
// and this program writes no files; a session without it has no desktop
// that sets the contrast there.
#include <gio/gio.h>  // before Qt: GIO names members "signals"
#include <unistd.h>

#include "platform/qt/high_contrast.h"

#include <QApplication>
#include <QWidget>
#include <cstdlib>
#include <string>

#include "platform/high_contrast.h"
#include "platform/qt/qt_bridge.h"

namespace platform {
namespace {

struct TSetting {
  const char* schema;
  const char* key;
  bool (*asks)(GSettings* settings, const char* key);
  GSettings* settings = nullptr;
};

bool trueFlag(GSettings* settings, const char* key) { return g_settings_get_boolean(settings, key); }

bool highContrastTheme(GSettings* settings, const char* key) {
  gchar* theme = g_settings_get_string(settings, key);
  const bool asks = theme && g_str_has_prefix(theme, "HighContrast");
  g_free(theme);
  return asks;
}

TSetting settings[] = {
    {"org.gnome.desktop.a11y.interface", "high-contrast", trueFlag},
    {"org.gnome.desktop.interface", "gtk-theme", highContrastTheme},
};

GSettings* open(const char* id, const char* key) {
  GSettingsSchemaSource* source = g_settings_schema_source_get_default();
  if (!source) return nullptr;
  GSettingsSchema* schema = g_settings_schema_source_lookup(source, id, TRUE);
  if (!schema) return nullptr;
  GSettings* opened = g_settings_schema_has_key(schema, key) ? g_settings_new_full(schema, nullptr, nullptr) : nullptr;
  g_settings_schema_unref(schema);
  return opened;
}

std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

bool storeRunning() {
  const std::string backend = environment("GSETTINGS_BACKEND");
  if (!backend.empty() && backend != "dconf") return true;
  // Where dconf keeps it (GLib's runtime directory, found without GLib,
  // which would make the directory where it is missing).
  std::string dir = environment("XDG_RUNTIME_DIR");
  if (dir.empty()) dir = environment("XDG_CACHE_HOME");
  if (dir.empty() && !environment("HOME").empty()) dir = environment("HOME") + "/.cache";
  return !dir.empty() && access((dir + "/dconf/user").c_str(), F_OK) == 0;
}

bool desktopAsks() {
  bool asks = false;
  for (const TSetting& setting : settings)
    if (setting.settings && setting.asks(setting.settings, setting.key)) asks = true;
  return asks;
}

// Shows the window again in the colours of the setting: the colours kept in
// the widgets' palettes, and every widget painted anew.
void show(bool on) {
  if (on == HighContrast()) return;
  SetHighContrast(on);
  if (!QApplication::instance()) return;
  ShowPaletteColorsAgain();
  for (QWidget* widget : QApplication::allWidgets()) widget->update();
}

void changed(GSettings*, gchar*, gpointer) { show(desktopAsks()); }

}  // namespace

void FollowDesktopContrast() {
  static bool following = false;
  if (following) return;
  following = true;
  if (!storeRunning()) return;
  for (TSetting& setting : settings) {
    setting.settings = open(setting.schema, setting.key);
    if (!setting.settings) continue;
    const std::string signal = std::string("changed::") + setting.key;
    g_signal_connect(setting.settings, signal.c_str(), G_CALLBACK(changed), nullptr);
  }
  show(desktopAsks());
}

}  // namespace platform
