// The main window's side of the object overview: made in the first idle step and docked into the
// overview dock, its tree selecting fields in the workspace, its layer rows reaching the edit helper.
#pragma once

class TFrmFeldInspektor;
class TFrmMain;

// Makes the overview, wires it to the main window and docks it; the dock owns it.
TFrmFeldInspektor* CreateObjectOverview(TFrmMain* Form);
// Frees the overview and the hooks that reach the main window through it.
void DestroyObjectOverview(TFrmFeldInspektor*& Inspektor);
