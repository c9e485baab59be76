// The pictures of the program's commands (actions, menu items, tool buttons): the freedesktop icon
// theme's picture where the theme has one of the same meaning, else the program's own picture. The
// own pictures ("tagora-…", resources/icons) are taken from the program's resources by their own name,
// never through the desktop's icon lookup: that lookup shortens a name it lacks at its last dash and
// would find the program's icon "tagora" of an installed copy or of the build's share/ folder. They are
// drawn in the colours of the scheme in use (SchemeIcons.h). The resource folder also serves as the
// fallback theme "tagora", which inherits the standard theme, so every standard name resolves with or
// without a desktop session.
#pragma once

#include <QIcon>
#include <QString>

#include <cstdint>

class TCustomImageList;

// Names the icon theme and its search folders: the session's theme when it names one, else the
// theme the program installs; the program's own theme as the fallback. Safe to call often.
void EnsureIconTheme();

// The picture of a name: the program's own picture for an own name, else the icon theme's; a null icon
// when neither has it. Every picture the program shows by name is looked up here.
QIcon ThemeIcon(const QString& Name);

// The icon name of a command ("AcEditCut" gives "edit-cut", "AcFelderText" "tagora-field-text");
// empty for a name the program gives no picture.
QString CommandIconName(const QString& Command);
// The picture of a command from the themes; a null icon when it has none or the theme lacks it.
QIcon CommandIcon(const QString& Command);
// Whether an icon is a picture of the themes (a theme icon with at least one size found).
bool IsThemePicture(const QIcon& Icon);

// A shared image list of Size-pixel theme pictures for image buttons (lists live until the program
// ends), and the index of a picture in it by icon name, added on first use; -1 when the themes lack it.
// Its cells are drawn from their icons at every paint: sharp at any pixel ratio, in the current palette.
TCustomImageList* ThemeImages(int32_t Size);
int32_t ThemeImageIndex(const QString& IconName, int32_t Size);
