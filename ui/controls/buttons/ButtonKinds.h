// The standard button kinds: which glyph of the standard images a kind draws (picture Kind - 1),
// and what it means for a push button (caption, default and cancel role, modal result).
#pragma once

#include <QString>

#include <cstdint>

enum TImgButtonKind : uint8_t {
    bkCustom,
    bkOK,
    bkCancel,
    bkHelp,
    bkYes,
    bkNo,
    bkClose,
    bkAbort,
    bkRetry,
    bkIgnore,
    bkAll,
    bkBack,
    bkExit,
    bkDelete,
    bkErase,
    bkNew,
    bkEdit,
    bkInfo,
    bkHelpNew,
    bkColor,
    bkQuestion,
    bkChkMarkGreen,
    bkChkMarkYellow,
    bkArrowUp,
    bkArrowDown,
    bkArrowLeft,
    bkArrowRight,
    bkPrinter,
    bkPrntChoise,
    bkPrntProp,
    bkStartPrint,
    bkOptions,
    bkFont,
    bkArrowTop,
    bkArrowBottom,
    bkFileNew,
    bkFileOpen,
    bkFileSave,
    bkFileAs,
    bkUndo,
    bkCut,
    bkCopy,
    bkPaste,
    bkArrowStart,
    bkArrowEnd,
    bkEditDelete,
    bkRedo,
    bkRefresh,
    bkAlphaSort,
    bkFolderNew,
    bkFolderFind,
    bkHelpContext,
    bkOptions2,
    bkOptions3,
    bkGoBack,
    bkImage,
    bkImageAdd,
    bkImageDel,
    bkImageEdit,
    bkScanner,
    bkDblArrowLeft,
    bkDblArrowRight,
    bkDblArrowUp,
    bkDblArrowDown,
    bkZoomIn,
    bkZoomOut,
    bkYellowStar,
    bkBlueChkMark,
    bkRefresh2,
    bkRefresh3,
    bkReplace,
    bkYellowRefresh,
    bkDownload1,
    bkDownload2,
    bkThumbUp,
    bkThumbDown,
    bkTools,
    bkAction,
    bkContinueGreen,
    bkContinueBlue,
    bkContinueLightBlue,
    bkTools2,
    bkPicture,
    bkPictureAdd,
    bkPictureDel,
    bkPictureEdit,
    bkPictureLoad,
    bkSelectAll,
};
inline constexpr int32_t ImgButtonKindCount = bkSelectAll + 1; // 88
// The kinds with a glyph in the 18-pixel default lists: bkOK to bkArrowEnd.
inline constexpr int32_t DefaultGlyphCount = bkArrowEnd; // 44

// Which standard glyph set a button draws with.
enum TBtnDefaultSize : uint8_t { dsImages18, dsImages22, dsImages32 };

// The German caption of a kind (empty for the arrow and mark kinds and for bkCustom).
QString KindCaption(TImgButtonKind Kind);
// The modal result a kind closes a dialog with (0 for bkCustom).
int32_t KindModalResult(TImgButtonKind Kind);
// The kind whose picture a dialog button of this caption carries: bkOK for one that confirms ("OK",
// "Übernehmen", "Übernehmen und Fenster schließen"), bkCancel for one that discards ("Abbrechen",
// "Verwerfen", "Verwerfen und Fenster schließen"), bkCustom for any other. Line breaks count as blanks.
TImgButtonKind DialogButtonKind(const QString& Caption);
inline bool KindIsDefault(TImgButtonKind Kind) { return Kind == bkOK || Kind == bkYes; }
inline bool KindIsCancel(TImgButtonKind Kind) { return Kind == bkCancel || Kind == bkNo; }
