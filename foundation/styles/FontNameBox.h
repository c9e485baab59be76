// The font-family lists of the dialogs: selecting a family, and what a list shows for one that is not
// installed.
#pragma once

#include <QString>

class TDataComboBox;

// Selects family Name in a list of font families. A name the list lacks (a font not installed) selects
// nothing, and the list shows in its place the name and the family drawn instead ("Arial → Liberation
// Sans"); its hint says so in words.
void ShowFontName(TDataComboBox* NameBox, const QString& Name);
// The hint for a family not installed: "Die Schrift »Arial« ist nicht installiert; an ihrer Stelle wird
// »Liberation Sans« verwendet."; empty when Name is drawn in its own family (or is empty).
QString FontSubstituteHint(const QString& Name);
