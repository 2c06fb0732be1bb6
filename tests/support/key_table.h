#pragma once
// The key and pointer table (key_table.txt), read for a binding's runner.

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/peer.h"

namespace velmora_test {

struct KeyRow {
  std::string line;  // as written, for the failure message
  std::string focus;
  int slider = 0;
  std::string action;  // the action's name, without its argument
  int argument = 0;    // after the name and a colon: hold-track:19, increase:5
  unsigned modifiers = platform::ssNone;
  int position = 0;
  std::string time;
  int changes = 0;
  int clicks = 0;
  std::string focusAfter;
};

inline unsigned ModifiersOf(const std::string& text) {
  unsigned shift = platform::ssNone;
  std::stringstream parts(text);
  for (std::string part; std::getline(parts, part, '+');) {
    if (part == "Shift") shift |= platform::ssShift;
    else if (part == "Ctrl") shift |= platform::ssCtrl;
    else if (part == "Alt") shift |= platform::ssAlt;
    else if (part == "Meta") shift |= platform::ssMeta;
    else if (part != "-") throw std::runtime_error("unknown modifier " + part);
  }
  return shift;
}

// The key of an action, or TKey::Other for a pointer action.
inline platform::TKey KeyOf(const std::string& action) {
  using platform::TKey;
  static const std::pair<const char*, TKey> names[] = {
      {"Left", TKey::Left}, {"Right", TKey::Right}, {"Up", TKey::Up}, {"Down", TKey::Down},
      {"PageUp", TKey::PageUp}, {"PageDown", TKey::PageDown}, {"Home", TKey::Home}, {"End", TKey::End},
      {"Tab", TKey::Tab}};
  for (const auto& [name, key] : names)
    if (action == name) return key;
  return TKey::Other;
}

inline std::vector<KeyRow> ReadKeyTable(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::vector<KeyRow> rows;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::stringstream fields(line);
    KeyRow row;
    std::string modifiers;
    row.line = line;
    if (!(fields >> row.focus >> row.slider >> row.action >> modifiers >> row.position >> row.time >> row.changes >>
          row.clicks >> row.focusAfter))
      throw std::runtime_error("a row of the key table does not read: " + line);
    row.modifiers = ModifiersOf(modifiers);
    if (const auto colon = row.action.find(':'); colon != std::string::npos) {
      row.argument = std::stoi(row.action.substr(colon + 1));
      row.action.resize(colon);
    }
    rows.push_back(row);
  }
  return rows;
}

}  // namespace velmora_test
