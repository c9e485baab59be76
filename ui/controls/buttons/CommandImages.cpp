/*
 * Turns a command's name into a picture in two steps: a fixed table gives the icon name, and
 * ThemeIcon finds the picture for that name. The program's own names are served first and bypass
 * the theme set-up; other names pass through EnsureIconTheme, then the symbolic lookup, then the
 * plain theme lookup. For buttons that draw from image lists, ThemeImageIndex puts the found icon
 * into a shared list per pixel size and remembers its index. Lists and indexes are function-local
 * statics that grow during the run, so these functions belong to the GUI thread, like the pixmaps
 * they make.
 */
#include "ui/controls/buttons/CommandImages.h"

#include "platform/vcl/ImgList.h"
#include "ui/controls/buttons/SchemeIcons.h"

#include <QDir>
#include <QHash>

#include <map>
#include <memory>

namespace {

// One row of the table below. CommandIconName looks the command up by exact, case-sensitive
// spelling, so rows such as "ACGruppeBreite" or "PMNeueFLinineH" match only a command spelled just
// like that; changing the spelling here alone would cost that command its picture.
struct TCommandPicture {
    const char* Command;
    const char* Icon;
};

// Standard names where the freedesktop naming has the same meaning, "tagora-…" for our own.
const TCommandPicture Pictures[] = {
    {"AcDateiNeu", "document-new"},
    {"AcDateiOeffnen", "document-open"},
    {"AcDateiSpeichern", "document-save"},
    {"AcDateiSpeichernUnter", "document-save-as"},
    {"AcDateiExport", "document-send"},
    {"AcDateiDrucken", "document-print"},
    {"AcDruckerEinrichten", "printer"},
    {"AcDateiBeenden", "application-exit"},

    {"AcEditUndo", "edit-undo"},
    {"AcEditRedo", "edit-redo"},
    {"AcEditCut", "edit-cut"},
    {"AcEditCopy", "edit-copy"},
    {"AcEditPaste", "edit-paste"},
    {"AcEditDuplicate", "tagora-edit-duplicate"},
    {"AcEditClone", "tagora-edit-clone"},
    {"AcEditPasteBild", "insert-image"},
    {"AcEditClipCopy", "edit-copy"},
    {"AcEditClipPaste", "edit-paste"},
    {"AcEditDelete", "edit-delete"},
    {"AcEditTextPath", "tagora-text-path"},
    {"AcEditTextRect", "tagora-text-rect"},

    {"AcLayoutBlatt", "tagora-label-sheet"},
    {"AcLayoutBereich", "tagora-label-single"},

    {"AcFelderPfeil", "tagora-select"},
    {"AcFelderText", "tagora-field-text"},
    {"AcFelderVarText", "tagora-field-vartext"},
    {"AcFelderSammel", "tagora-field-collect"},
    {"AcFelderTabelle", "tagora-field-table"},
    {"AcFelderStrichcode", "tagora-field-barcode"},
    {"AcFelder2DBarcode", "tagora-field-2dcode"},
    {"AcFelderBild", "tagora-field-picture"},
    {"AcFelderGrafik", "tagora-field-graphic"},
    {"AcFelderGrafikText", "tagora-field-graphictext"},
    {"AcFelderMengenText", "tagora-field-quantity"},
    {"AcFelderForm", "tagora-field-form"},
    {"AcFelderShape", "tagora-field-shape"},
    {"AcFelderRahmen", "tagora-field-frame"},
    {"AcFelderFlaeche", "tagora-field-area"},
    {"AcFelderLinie", "tagora-field-line"},
    {"AcFelderObjekt", "tagora-field-object"},
    {"AcFelderCLPGHS", "tagora-field-ghs"},
    {"AcFelderNWKTabelle", "tagora-field-nutrition-table"},
    {"AcFelderNWKTonnen", "tagora-field-nutrition-barrels"},
    {"AcFelderPassepartout", "tagora-field-passepartout"},
    {"AcFelderEigenschaft", "document-properties"},
    {"AcFeldTextZuVarText", "tagora-text-to-vartext"},

    {"AcAnordnenVorne", "tagora-order-front"},
    {"AcAnordnenHinten", "tagora-order-back"},
    {"AcAnordnen1Vorne", "tagora-order-forward"},
    {"AcAnordnen1Hinten", "tagora-order-backward"},

    {"AcPosBereichLeft", "tagora-pos-left"},
    {"AcPosBereichHCenter", "tagora-pos-hcenter"},
    {"AcPosBereichRight", "tagora-pos-right"},
    {"AcPosBereichHAuto", "tagora-pos-hauto"},
    {"AcPosBereichTop", "tagora-pos-top"},
    {"AcPosBereichVCenter", "tagora-pos-vcenter"},
    {"AcPosBereichBottom", "tagora-pos-bottom"},
    {"AcPosBereichVAuto", "tagora-pos-vauto"},
    {"AcPosEtikett1", "tagora-move-to-label1"},
    {"AcPosEtikett2", "tagora-move-to-label2"},

    {"AcGruppeHLeft", "tagora-align-left"},
    {"AcGruppeHCenter", "tagora-align-hcenter"},
    {"AcGruppeHCentered", "tagora-align-hcentered"},
    {"AcGruppeHSame", "tagora-distribute-h"},
    {"AcGruppeHRight", "tagora-align-right"},
    {"AcGruppeVTop", "tagora-align-top"},
    {"AcGruppeVCenter", "tagora-align-vcenter"},
    {"AcGruppeVCentered", "tagora-align-vcentered"},
    {"AcGruppeVSame", "tagora-distribute-v"},
    {"AcGruppeVBottom", "tagora-align-bottom"},
    {"ACGruppeBreite", "tagora-same-width"},
    {"AcGruppeHoehe", "tagora-same-height"},
    {"AcGruppeGruppiert", "tagora-group"},

    {"AcWZZehntel", "tagora-step-tenth"},
    {"AcWZHundertstel", "tagora-step-hundredth"},
    {"AcGitterEinfangen", "tagora-grid-catch"},
    {"AcGitterEinrasten", "tagora-grid-snap"},
    {"AcGitterBearbeiten", "tagora-grid-edit"},
    {"AcFLinienEinfangen", "tagora-guides-catch"},
    {"AcFLinienBearbeiten", "tagora-guides-edit"},

    {"AcAnzeigeVorschau", "document-print-preview"},
    {"AcAnzeigeEntwurf", "tagora-view-draft"},
    {"AcAnzeigeMarkB", "tagora-view-unprintable"},
    {"AcAnzeigeMarkI", "tagora-view-inner-marks"},
    {"AcAnzeigeLineal", "tagora-ruler"},
    {"AcAnzeigeSchnittM", "tagora-cut-marks"},
    {"AcAnzeigeSchnittL", "tagora-cut-lines"},
    {"AcGitterAnzeigen", "tagora-grid-show"},
    {"AcFLinienAnzeigen", "tagora-guides-show"},
    {"AcAnzeigeSerVariabel", "tagora-mailmerge-records"},
    {"AcAnzeigeFeld", "tagora-view-to-object"},
    {"AcAnzeigeZoomOpt", "zoom-fit-best"},
    {"AcAnzeigeAktualisieren", "view-refresh"},

    {"AcVerwVariablen", "tagora-variables"},
    {"AcVerwAbfrReihenfolge", "tagora-prompt-order"},
    {"AcVerwGraphicFonts", "preferences-desktop-font"},

    {"MIZoom100", "zoom-original"},
    {"MIZoom150", "zoom-in"},
    {"MIZoom200", "zoom-in"},
    {"MIZoom300", "zoom-in"},
    {"MIZoom400", "zoom-in"},
    {"MIVerwNWKInfos", "tagora-nutrition-info"},
    {"MIVerwDwnlTexturen", "tagora-pattern-download"},
    {"MIUpdSearch", "software-update-available"},
    {"MIUpdEinstellungen", "preferences-system"},
    {"MIDirekteHilfe", "help-browser"},
    {"MIHilfeInhalt", "help-contents"},
    {"MIHilfeInfo", "help-about"},
    {"MIHilfeDruckerInfo", "tagora-printer-info"},
    {"MITxtLinks", "format-justify-left"},
    {"MITxtMitte", "format-justify-center"},
    {"MITxtRechts", "format-justify-right"},
    {"MITxtBlock", "format-justify-fill"},
    {"MIEigenDefault", "document-properties"},
    {"MIBildEigenschaften", "image-x-generic"},
    {"PMNeueFLinineH", "tagora-guide-new-h"},
    {"PMNeueFLinieV", "tagora-guide-new-v"},
    {"PMNeueFLinie45", "tagora-guide-new-45"},
    {"PMNeueFLinie315", "tagora-guide-new-315"},

    {"AcSDQuelleNeu", "tagora-datasource-new"},
    {"AcSDQuelleVorhanden", "tagora-datasource-open"},
    {"AcSDBearbeiten", "tagora-datasource-edit"},
    {"AcSDListe", "tagora-records-list"},
    {"AcSDOptionen", "tagora-records-options"},
    {"AcSDUseFilter", "tagora-records-filter"},
    {"AcSDUseSelected", "tagora-records-selected"},
    {"AcSDDrucken", "tagora-mailmerge-print"},
    {"ACSDTrennen", "tagora-datasource-disconnect"},
    {"AcSDEditModus", "tagora-mailmerge-preview"},
    {"BtnLayerNew", "tagora-layer-new"},
    {"BtnLayerEdit", "tagora-layer-rename"},
    {"BtnLayerDup", "tagora-layer-duplicate"},
    {"BtnLayerUp", "tagora-layer-up"},
    {"BtnLayerDown", "tagora-layer-down"},
    {"BtnLayerTop", "tagora-layer-top"},
    {"BtnLayerBottom", "tagora-layer-bottom"},
    {"BtnLayerDel", "tagora-layer-delete"},

    {"AcSDFirst", "go-first"},
    {"AcSDPrev", "go-previous"},
    {"AcSDNext", "go-next"},
    {"AcSDLast", "go-last"},
};

// Doubles as the folder name of the fallback theme, so it has to match the theme's name in the
// resources.
const QString OwnTheme = QStringLiteral("tagora");
const QString InstalledTheme = QStringLiteral("Adwaita");

} // namespace

// Works on QIcon's static, program-wide settings. Every step first compares with the present
// state, so after the first call further calls normally change nothing, which matters because
// ThemeIcon calls it for each theme lookup.
void EnsureIconTheme()
{
    // Qt's default folders are $HOME/.icons, the XDG data folders and the resources; a session
    // without XDG_DATA_DIRS, or a build that changed them, still finds the system's themes.
    QStringList paths = QIcon::themeSearchPaths();
    // New folders go to the end, so those Qt already searches keep their precedence. A path
    // starting with a colon lies in the resources and is added without the folder check; a file
    // system folder is added only if it exists.
    for (const QString& folder : {QStringLiteral("/usr/share/icons"), QStringLiteral("/usr/local/share/icons"),
                                  QStringLiteral(":/icons")})
        if (!paths.contains(folder) && (folder.startsWith(u':') || QDir(folder).exists()))
            paths << folder;
    // The setter is skipped when no folder was added, which leaves the theme state untouched on
    // repeated calls.
    if (paths != QIcon::themeSearchPaths())
        QIcon::setThemeSearchPaths(paths);
    // Without a desktop (tests, offscreen, a bare window manager) Qt names no theme or only
    // "hicolor", which holds no action pictures: take the theme the program installs.
    const QString theme = QIcon::themeName();
    // The own theme is replaced as the main theme too, since it serves as the fallback below. With
    // "hicolor" named by the session, for example, the lookup order becomes Adwaita first and then
    // the own theme.
    if (theme.isEmpty() || theme == QLatin1String("hicolor") || theme == OwnTheme)
        QIcon::setThemeName(InstalledTheme);
    // Our own pictures are found whatever the session's theme; they inherit the installed theme, so
    // a standard name the session's theme lacks still resolves.
    if (QIcon::fallbackThemeName() != OwnTheme)
        QIcon::setFallbackThemeName(OwnTheme);
}

// The order of the tests matters. An empty name, as CommandIconName returns for an unknown
// command, ends here with a null icon. Own names come next and never reach the theme lookup. Only
// then are the themes prepared, which must happen before the symbolic and the plain lookup search
// them.
QIcon ThemeIcon(const QString& Name)
{
    if (Name.isEmpty())
        return {};
    if (IsOwnPictureName(Name))
        return OwnPicture(Name);
    EnsureIconTheme();
    // A symbolic picture of the theme takes the palette's text colour, as the desktop draws it.
    if (QIcon symbolic = SymbolicPicture(Name); !symbolic.isNull())
        return symbolic;
    return QIcon::fromTheme(Name);
}

// The hash is built from the table on the first call and kept for the rest of the run. Should a
// command stand in the table twice, the later row wins, because insert replaces the value of an
// existing key.
QString CommandIconName(const QString& Command)
{
    static const QHash<QString, QString> names = [] {
        QHash<QString, QString> h;
        for (const TCommandPicture& p : Pictures)
            h.insert(QString::fromLatin1(p.Command), QString::fromLatin1(p.Icon));
        return h;
    }();
    return names.value(Command);
}

// An unknown command passes through as an empty name and comes back as a null icon, so callers
// need no check of their own before the call.
QIcon CommandIcon(const QString& Command)
{
    return ThemeIcon(CommandIconName(Command));
}

// The name separates a themed icon from one built out of a pixmap, which has none. The sizes are
// asked as well because an icon can carry a theme name although no picture file was found for it.
bool IsThemePicture(const QIcon& Icon)
{
    return !Icon.isNull() && !Icon.name().isEmpty() && !Icon.availableSizes().isEmpty();
}

// The list is created on the first request for its size and owned by the static map. Callers get a
// plain pointer that they must not delete; it stays valid when other sizes are added, since the
// list is held through a unique_ptr and no entry is removed here.
TCustomImageList* ThemeImages(int32_t Size)
{
    static std::map<int32_t, std::unique_ptr<TCustomImageList>> lists;
    std::unique_ptr<TCustomImageList>& list = lists[Size];
    if (!list)
        list = std::make_unique<TCustomImageList>(Size, Size);
    return list.get();
}

// Each size has its own cache, because the same name generally has different indexes in different
// lists. Asking for "edit-cut" at 22 and then at 32 pixels makes two entries, one for each list.
int32_t ThemeImageIndex(const QString& IconName, int32_t Size)
{
    static std::map<int32_t, QHash<QString, int32_t>> known;
    QHash<QString, int32_t>& index = known[Size];
    if (const auto it = index.constFind(IconName); it != index.constEnd())
        return *it;
    const QIcon icon = ThemeIcon(IconName);
    int32_t at = -1;
    // Both tests are needed: an icon that is not null can still deliver no pixmap at this size,
    // and adding it would hand out an index to an empty cell.
    if (!icon.isNull() && !icon.pixmap(Size, Size).isNull())
        at = ThemeImages(Size)->AddIcon(icon);
    // A failure is remembered as -1 as well, so a missing picture is searched only once per size.
    // It therefore stays missing for the rest of the run, even if the theme changes later.
    index.insert(IconName, at);
    return at;
}
