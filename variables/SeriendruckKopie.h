// A copy of what mail-merge references read of a data source now, for a thread that paints while the main
// thread goes on changing the source (the zoom preview's worker): the field names, the values of the record in
// view as GetFieldValue gives them, the position in view and the edit and print modes. GetText, GetOutText,
// GetDataText, GetValue and EditMode of the copy answer as the source answers now; nothing of its file, cache or
// variables is shared.
#pragma once

#include <memory>

class TSeriendruckInfo;

// Made on the main thread.
std::unique_ptr<TSeriendruckInfo> SeriendruckKopie(TSeriendruckInfo& Quelle);
// Makes Kopie what SeriendruckInfo() gives on the calling thread, nullptr the program's own again. Kopie must
// live while it is in force.
void SetThreadSeriendruckInfo(TSeriendruckInfo* Kopie);
