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
//
// Where the store is dconf's as the session sets it up by default (no
// dconf profile of its own), the two keys are read from dconf's user
// database file itself (dconf_database.h), as dconf's own readers do, and
// the file's directory is watched: dconf's writer replaces the file at each
// change. A key that the database does not hold has its default, which
// asks for no high contrast. Everywhere else (another backend, a profile
// with system databases or locks, a file this program cannot read) GSettings
// reads them, through GIO.
//
// GIO is loaded only then, before the window first shows (so that the first
// frame already has the desktop's colours): linked at exec, it and the
// libraries it brings would cost every start their loading and relocation,
// where most sessions that run the lesson keep no store, or dconf's. Its
// header gives the functions' types only; nothing of it is linked. GLib's
// packages ship GIO beside the GLib that Qt links, under the same soname in
// every release.
#include <gio/gio.h>  // before Qt: GIO names members "signals"
#include <dlfcn.h>
#include <unistd.h>

#include "platform/qt/high_contrast.h"

#include <QApplication>
#include <QFileSystemWatcher>
#include <QWidget>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>
#include <string>

#include "platform/qt/dconf_database.h"

#include "platform/high_contrast.h"
#include "platform/qt/qt_bridge.h"

namespace platform {
namespace {

// The functions of GIO, GObject and GLib that the setting needs, found in
// GIO's library and those it depends on.
struct TGio {
  decltype(&g_settings_schema_source_get_default) schemaSourceGetDefault;
  decltype(&g_settings_schema_source_lookup) schemaSourceLookup;
  decltype(&g_settings_schema_has_key) schemaHasKey;
  decltype(&g_settings_schema_unref) schemaUnref;
  decltype(&g_settings_new_full) settingsNewFull;
  decltype(&g_settings_get_boolean) getBoolean;
  decltype(&g_settings_get_string) getString;
  decltype(&g_signal_connect_data) signalConnectData;
  decltype(&g_free) free;
};
TGio gio{};

template <typename F>
bool find(void* library, F& function, const char* name) {
  function = reinterpret_cast<F>(dlsym(library, name));
  return function != nullptr;
}

// Whether GIO is there to read the settings; loaded once, and kept.
bool loadGio() {
  void* library = dlopen("libgio-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
  if (!library) return false;
  const bool found = find(library, gio.schemaSourceGetDefault, "g_settings_schema_source_get_default") &&
                     find(library, gio.schemaSourceLookup, "g_settings_schema_source_lookup") &&
                     find(library, gio.schemaHasKey, "g_settings_schema_has_key") &&
                     find(library, gio.schemaUnref, "g_settings_schema_unref") &&
                     find(library, gio.settingsNewFull, "g_settings_new_full") &&
                     find(library, gio.getBoolean, "g_settings_get_boolean") &&
                     find(library, gio.getString, "g_settings_get_string") &&
                     find(library, gio.signalConnectData, "g_signal_connect_data") &&
                     find(library, gio.free, "g_free");
  if (!found) gio = {};
  return found;
}

struct TSetting {
  const char* schema;
  const char* key;
  bool (*asks)(GSettings* settings, const char* key);
  GSettings* settings = nullptr;
};

bool trueFlag(GSettings* settings, const char* key) { return gio.getBoolean(settings, key); }

bool highContrastTheme(GSettings* settings, const char* key) {
  gchar* theme = gio.getString(settings, key);
  const bool asks = theme && std::strncmp(theme, "HighContrast", 12) == 0;
  gio.free(theme);
  return asks;
}

TSetting settings[] = {
    {"org.gnome.desktop.a11y.interface", "high-contrast", trueFlag},
    {"org.gnome.desktop.interface", "gtk-theme", highContrastTheme},
};

GSettings* open(const char* id, const char* key) {
  GSettingsSchemaSource* source = gio.schemaSourceGetDefault();
  if (!source) return nullptr;
  GSettingsSchema* schema = gio.schemaSourceLookup(source, id, TRUE);
  if (!schema) return nullptr;
  GSettings* opened = gio.schemaHasKey(schema, key) ? gio.settingsNewFull(schema, nullptr, nullptr) : nullptr;
  gio.schemaUnref(schema);
  return opened;
}

std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

bool dconfBackend() {
  const std::string backend = environment("GSETTINGS_BACKEND");
  return backend.empty() || backend == "dconf";
}

bool storeRunning() {
  if (!dconfBackend()) return true;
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

// ---- dconf's database, read directly ----

bool exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

// Whether dconf reads the user's database alone: no profile names others
// (where dconf looks for one: the variable, the runtime directory, /etc and
// the data directories). A profile may add system databases and locks.
bool defaultProfile() {
  if (!environment("DCONF_PROFILE").empty()) return false;
  if (exists("/run/dconf/user/" + std::to_string(getuid())) || exists("/etc/dconf/profile/user")) return false;
  std::string dirs = environment("XDG_DATA_DIRS");
  if (dirs.empty()) dirs = "/usr/local/share/:/usr/share/";
  std::stringstream list(dirs);
  for (std::string dir; std::getline(list, dir, ':');)
    if (!dir.empty() && exists(dir + "/dconf/profile/user")) return false;
  return true;
}

// dconf keeps the user's database in the configuration directory.
std::string dconfDirectory() {
  std::string config = environment("XDG_CONFIG_HOME");
  if (config.empty() && !environment("HOME").empty()) config = environment("HOME") + "/.config";
  // A relative directory is left to GLib, whose reading of it this would have to copy.
  return config.empty() || config[0] != '/' ? std::string() : config + "/dconf";
}

bool dconfAsks(const std::map<std::string, TDconfValue>& values) {
  bool asks = false;
  if (auto flag = values.find("/org/gnome/desktop/a11y/interface/high-contrast");
      flag != values.end() && flag->second.type == "b" && flag->second.data.size() == 1)
    asks = asks || flag->second.data[0] != 0;
  if (auto theme = values.find("/org/gnome/desktop/interface/gtk-theme");
      theme != values.end() && theme->second.type == "s")
    asks = asks || theme->second.data.compare(0, 12, "HighContrast") == 0;
  return asks;
}

// Reads the database and follows its changes: its directory is watched, and
// every change reads it again.
class DconfStore {
 public:
  explicit DconfStore(std::string dir) : dir_(std::move(dir)) {}

  // Unknown: the file is one that GSettings should read.
  TDconfFile Read(bool& asks) {
    std::map<std::string, TDconfValue> values;
    const TDconfFile read = ReadDconfDatabase(dir_ + "/user", values);
    asks = read == TDconfFile::Read && dconfAsks(values);
    return read;
  }

  void Follow() {
    watcher_ = new QFileSystemWatcher(QApplication::instance());
    watch();
    QObject::connect(watcher_, &QFileSystemWatcher::directoryChanged, watcher_, [this] {
      watch();
      bool asks = false;
      if (Read(asks) != TDconfFile::Unknown) show(asks);
    });
  }

 private:
  // The directory, or the nearest one above it that exists, so that the
  // directories dconf's writer makes on its first write are seen one by one.
  void watch() {
    std::string dir = dir_;
    while (!dir.empty() && !exists(dir)) dir = dir.substr(0, dir.rfind('/'));  // the path is absolute
    const QString path = QString::fromStdString(dir.empty() ? std::string("/") : dir);
    if (!watcher_->directories().contains(path)) watcher_->addPath(path);
  }

  std::string dir_;
  QFileSystemWatcher* watcher_ = nullptr;
};

// Whether dconf's database answered for the setting (followed from now on).
bool followDconf() {
  if (!dconfBackend() || !defaultProfile() || !QApplication::instance()) return false;
  const std::string dir = dconfDirectory();
  if (dir.empty()) return false;
  static DconfStore store(dir);
  bool asks = false;
  if (store.Read(asks) == TDconfFile::Unknown) return false;
  store.Follow();
  show(asks);
  return true;
}

}  // namespace

void FollowDesktopContrast() {
  static bool following = false;
  if (following) return;
  following = true;
  if (!storeRunning() || followDconf() || !loadGio()) return;
  for (TSetting& setting : settings) {
    setting.settings = open(setting.schema, setting.key);
    if (!setting.settings) continue;
    const std::string signal = std::string("changed::") + setting.key;
    gio.signalConnectData(setting.settings, signal.c_str(), G_CALLBACK(changed), nullptr, nullptr, GConnectFlags{});
  }
  show(desktopAsks());
}

}  // namespace platform
