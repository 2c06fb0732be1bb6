#pragma once
// Reads a layout text into the components of a form.
//
// The format, one statement per line:
//   object Name: TClass      begins a component (the first one is the form)
//     Property = value       an integer, 'text' ('' for a quote), an
//                            identifier, or a set [a, b]
//     OnEvent = MethodName   binds an event to a published method
//   end                      closes the component
// Blank lines and lines starting with // are skipped. Components are created
// in the order they appear; a component nested in a control is its child.

#include <string>

namespace platform {

class TForm;

// Throws Exception with the line number when the text is malformed, names an
// unknown class, property or method, or leaves a published field unbound.
void ReadLayout(const std::string& text, TForm& form);

}  // namespace platform
