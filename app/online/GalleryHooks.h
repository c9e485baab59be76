// Connects the online picture gallery and the picture dialog to the application: the HTTP client,
// the gallery's server names and the open and folder dialogs. Called at start-up (and by tests).
#pragma once

void InstallPictureHooks();
