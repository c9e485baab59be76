// What the undo items and the manager share about live fields: the document's field list, deleting
// a field taken out of it, and adding a member to a group.
#pragma once

class TFeldBasis;
class TFeldGruppe;
class TFelder;

// The document's field list; raises when the program has none set up.
TFelder* UndoFelder();
// Removes the overview node, lets the field let go of what it holds and frees it; nil does nothing.
void DeleteUndoFeld(TFeldBasis* Feld);
void AddGruppenFeld(TFeldGruppe* Gruppe, TFeldBasis* Feld);
