#pragma once
// Builds a form's components from its layout: the parsed tree made into
// components in the order of the text, their properties set, their events
// bound to the form's published methods and each component bound to the
// published field of its name.

#include <string>

#include "platform/layout_parse.h"

namespace platform {

class TForm;

// Throws Exception("layout, line N: ...") for an unknown class, property or
// method, a value that does not fit its property, a component that the form
// did not publish or published as another class, and a published field that
// no component fills ("layout: no component for the field X").
void BuildLayout(const TLayoutObject& layout, TForm& form);

// Reads the named layout resource and builds the form from it; EResNotFound
// ("<class> リソースが見つかりません") when the program holds no such resource.
// The constructor of a form class calls it.
void LoadLayout(TForm& form, const std::string& resourceName, const std::string& className);

}  // namespace platform
