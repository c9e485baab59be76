// Names for screen readers and other assistive tools: every caption label becomes the buddy of the
// field it captions, and buttons that show only a picture, a symbol-font letter or "..." get a German
// name from their hint or command. The program-wide watcher does this for each window when it is shown,
// so a new dialog needs nothing of its own; a name set explicitly is never replaced. Inputs of a tool bar
// without a caption take the bar's title, and its "»" button for the commands that do not fit says so.
#pragma once

#include <QString>

#include <functional>

class QLabel;
class QWidget;

// Pairs the window's caption labels with their fields and names its unnamed buttons (idempotent).
void NameAccessibly(QWidget* Window);

// The name a button is read by: its caption when that is a word, else its hint, its command's text or
// a name made from the field it stands beside; empty when nothing tells.
QString AccessibleButtonName(QWidget* Button);

// Names an input that has no caption beside it, and the inner edit that takes its focus.
void SetAccessibleFieldName(QWidget* Field, const QString& Name);

// Makes Field the buddy of its caption label and names it, and the inner edit that takes its focus, by the
// caption: a screen reader reads the input with its caption, and the caption leads to the input. Called
// again after the caption's text changed, it names the field anew.
void SetCaptionBuddy(QLabel* Caption, QWidget* Field);

// A field that shows a value without a caption of its own (a status bar field, a read-out): it is read
// as "Caption: value". The value is the label's text, or what Value returns for a field that draws it.
void SetAccessibleCaption(QWidget* Field, const QString& Caption, std::function<QString()> Value = {});

// Installs the watcher on the application (done once when the application object is made).
void InstallAccessibleNames();
