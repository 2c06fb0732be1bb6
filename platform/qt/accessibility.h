#pragma once
// What assistive technology sees of the controls that draw themselves: the
// labels as labels (the message line as a status line that announces each new
// text), the spinner as a spin button, the picture as an image with its
// description, the panels as groups, the form as a frame, and the fields as
// read-only texts named and labelled by their captions.

#include <QString>

class QWidget;

namespace platform {

class TControl;

// The controls' accessible interfaces for assistive technology, the bridge's
// filter of its events, and the announcement of a window's status lines as
// it shows: installed once, with a QApplication (InstallToolkitServices).
void InstallAccessibility();

// Ties a control's widget to the control, so that assistive technology asks
// the control for its role, texts and actions.
void RegisterAccessible(QWidget* widget, TControl* control);

// Tell assistive technology that a text, or a value, that it reads changed.
void NotifyTextChanged(QWidget* widget, const QString& before, const QString& after);
void NotifyValueChanged(QWidget* widget);
// The name-changed event where the accessible name differs from the one
// last told for the widget: a name made from other state (the picture's
// tells where the ball is) changes without a call that Qt would announce,
// and a reader that keeps names (Orca 48) reads the old one. That state has
// already changed when the peer hears of it, so the name before is the one
// told last, kept on the widget, not one read then.
void NotifyNameChanged(QWidget* widget);
// Has a screen reader speak a status line's new text once, whatever has the
// focus.
void Announce(QWidget* widget, const QString& text);
// Has a screen reader speak a control's text once, whatever has the focus,
// after the status line's messages that came before it.
void AnnounceFor(const TControl& control, const QString& text);

}  // namespace platform
