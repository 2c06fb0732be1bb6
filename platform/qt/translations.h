#pragma once
// Qt's translations of its own texts (the edit fields' menu, the error box's
// button).

#include <string>

namespace platform {

// Loads Qt's translations of its own texts for a locale ("ja_JP"; empty for
// the user's): false when Qt has none for it. The application object does
// this for the user's locale when it starts. The windows stay laid out left
// to right whatever the language's direction of writing.
bool InstallQtTranslations(const std::string& localeName = "");

}  // namespace platform
