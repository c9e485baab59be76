// The program's own open dialog: a folder tree with view buttons (recent layouts, favourites,
// templates, standard folder) on the left, and on the right a scroll box of tiles, each with a
// 150 × 150 preview made by the preview worker, the file name, and the file's details below while
// the mouse is over it. A click on a tile chooses its file; a pop-up menu zooms the preview, removes
// the file from the list, changes the favourites or moves the file to the trash.
#pragma once

#include "app/opendialog/OpenFileLists.h"
#include "platform/rtl/Object.h"

#include <QDialog>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QTimer;
class QToolButton;
class QWidget;
class TDirTreeView;
class TImgButton;
class TKalScrollBox;
class TMemoryStream;
class TGPBitmap;

enum TDOFCurrentView { cvUnbekannt, cvStandard, cvHistory, cvFavoriten, cvVorlagen, cvTexturen, cvDirectory };

class TFraOpenFile;
using TFileInfoEvent = std::function<void(TImageFileInfo* Info)>;

// One tile: preview, file name, remove button and favourite marker.
class TFraOpenFile : public QWidget, public TObject {
public:
    explicit TFraOpenFile(QWidget* AOwner);
    ~TFraOpenFile() override;

    void SetFileInfo(TImageFileInfo* Info, QColor TextColor, bool CanDelete);
    TImageFileInfo* FileInfo() const { return FFileInfo; }
    // Whether the tile's rectangle meets the visible area of the scroll box it lies in.
    bool IsVisible() const;
    bool Highlighted() const { return FHighlighted; }
    void SetHighlight(bool Value);

    TFileInfoEvent OnClickFrame;
    TFileInfoEvent OnShowInfos; // null Info: hide the details
    std::function<void(TFraOpenFile*)> OnClickRemove;
    std::function<void(TFraOpenFile*, QPoint)> OnPopup;

    QWidget* PaintBox1;
    QLabel* LbDateiname;
    QToolButton* BtnRemove;
    QLabel* BtnFavorit;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    void enterEvent(QEnterEvent* Event) override;
    void leaveEvent(QEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
    void contextMenuEvent(QContextMenuEvent* Event) override;
    void paintEvent(QPaintEvent* Event) override;

private:
    TImageFileInfo* FFileInfo = nullptr;
    QColor FTextColor;
    bool FCanDelete = false;
    bool FRounded = false;
    bool FHighlighted = false;
};

// The zoom view of a tile's picture.
class TDlgOpenFileZoom : public QDialog, public TObject {
public:
    explicit TDlgOpenFileZoom(QWidget* AOwner = nullptr);
    ~TDlgOpenFileZoom() override;
    // True when "select" was pressed.
    bool Execute(const QString& Filename, bool Layout);
    // Loads the picture and sizes the window; false without a picture.
    bool Prepare(const QString& Filename, bool Layout);
    // The window size for a picture of PictureSize when at most MaxSize fits.
    static QSize ZoomWindowSize(QSize PictureSize, QSize MaxSize);

    QWidget* PaintBox1;
    QToolButton* BtnSelect;
    QToolButton* BtnClose;
    QString FFilename;
    std::unique_ptr<TGPBitmap> FImage;
    int32_t FMaxWidth = 0;
    int32_t FMaxheight = 0;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;
};

class TDlgOpenFile : public QDialog, public TObject {
public:
    explicit TDlgOpenFile(QWidget* AOwner = nullptr);
    ~TDlgOpenFile() override;

    // Layouts: 6 with a chosen file (Filename), 7 by "Neues Layout ..." / "Abbrechen", 2 when closed.
    int32_t Execute(bool Alle, bool Start, const QString& VorlagenPath, TMemoryStream* Stream);
    // A picture (GetBitmap) or a graphic, starting in ShowPath; true when a file was chosen.
    bool Execute(bool GetBitmap, QString& ShowPath, const QString& Title);
    // As above, on the last picture or graphic folder of the options.
    bool Execute(bool GetBitmap);
    // Any kind; a file chosen in the tree's folder view writes that folder back into ShowPath.
    bool Execute(TBFIFileType FileTypes, QString& ShowPath, const QString& DefaultPath, const QString& Title);

    // The set-ups of the Execute forms, without the showing (the dialog is then ready for exec()).
    void PrepareLayouts(bool Alle, bool Start, const QString& VorlagenPath, TMemoryStream* Stream);
    void PrepareKind(TBFIFileType FileTypes, const QString& ShowPath, const QString& DefaultPath, const QString& Title);
    // The folder the picture-or-graphic forms open on: ShowPath or the first existing fallback.
    static QString StartFolder(TBFIFileType FileTypes, const QString& ShowPath, const QString& DefaultPath);
    // Runs the modal loop and empties the preview queue afterwards.
    int32_t RunModal();
    // Closing the window (Escape, the title bar) answers 2, unlike the button's 7.
    void reject() override;

    QString Filename() const { return FFilename; }
    TDOFCurrentView Current() const { return FCurrent; }
    // Tiles per row and the extra gap between them for a tile area of Width pixels.
    static void TileLayout(int32_t Width, int32_t& HorzAnz, int32_t& HorzGap);
    // Shows a view (as its button does) or the tree's folder.
    void ShowView(TDOFCurrentView View);
    // The folder is listed beside the user-interface thread; Then runs once its tiles are there (at once
    // when the listing took less than ListingWaitMs, else when it arrives).
    void ShowDirectory(const QString& Folder, std::function<void()> Then = {});
    // How long a view waits for its folder's listing before it shows "wird gelesen ..." and goes on.
    int32_t ListingWaitMs = 150;
    // A listing is under way.
    bool Listing() const;
    // The tiles in sight, in display order: only the rows the list shows have tiles, which show the
    // files of those rows.
    const std::vector<TFraOpenFile*>& Frames() const { return FFrames; }
    // The pop-up menu's commands on a tile.
    void PopupFor(TFraOpenFile* Frame);
    void MIEntfernenClick();
    void MIFavoritenAddClick();
    void MIFavoritenDelClick();
    void MIDateiLoeschenClick();
    void MIZoomClick();
    void ChooseFile(TImageFileInfo* Info);
    // The path typed into the name field: a folder is shown, a file chosen; anything else is named in a
    // message.
    void OpenTypedPath();
    // Gives the rows in sight their tiles for the tile area's width and scroll position, and tells the
    // worker which files are out of sight.
    void PlaceFrames();

    QWidget* PnHistory;
    QWidget* PnFavoriten;
    QWidget* PnVorlagen;
    QWidget* PnDefault;
    QToolButton* BtnHistory;
    QToolButton* BtnFavoriten;
    QToolButton* BtnVorlagen;
    QToolButton* BtnDefault;
    TDirTreeView* DirTreeView1;
    QLineEdit* FocusTarget;
    TKalScrollBox* SBDateien;
    QWidget* FTileArea;
    QLabel* TxtNoFiles;
    QWidget* PnFileInfos;
    // A file or folder typed by name, the button that opens it (on while a name is typed) and beside it
    // "Neues Layout ..." (at start) or "Abbrechen".
    QWidget* PnPfad = nullptr;
    QLineEdit* EdPfad = nullptr;
    TImgButton* BtnOeffnen = nullptr;
    TImgButton* BtnButton1 = nullptr;
    QLabel* TxtFullname;
    QLabel* TxtFileDate;
    QLabel* TxtFileSize;
    QMenu* PMDatei;
    QAction* MIZoom;
    QAction* MIEntfernen;
    QAction* MIFavoritenAdd;
    QAction* MIFavoritenDel;
    QAction* MIDateiLoeschen;
    QTimer* Timer1;

protected:
    void resizeEvent(QResizeEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void BeginCall();
    void BuildFrames(const QString& EmptyText);
    TFraOpenFile* NewFrame();
    void PlaceFramesOnce();
    struct TFolderListing;
    // Lists Folder beside the user-interface thread and shows its files with EmptyText for none.
    void ShowFolder(const QString& Folder, const QString& EmptyText, std::function<void()> Then = {});
    void TakeListing();
    void DropListing();
    void ShowInfos(TImageFileInfo* Info);
    void RemoveFrame(TFraOpenFile* Frame);
    void ViewButtonClicked(QToolButton* Button, TDOFCurrentView View);
    void SetButtonsUp();

    TBFIFileType FFileTypes = bfftLayout;
    bool FAlle = false;
    bool FStart = false;
    QString FDefaultPath;
    QString FVorlagenPath;
    TMemoryStream* FVorlStream = nullptr;
    TDOFCurrentView FCurrent = cvUnbekannt;
    QString FSelected; // the folder of the tree node shown
    QString FFilename;
    QColor FTextColor;
    QColor FBkgrColor;
    int32_t FFraWidth = 168;
    int32_t FFraHeight = 188;
    int32_t FHorzAnz = 0;
    int32_t FHorzGap = 0;
    std::vector<TFraOpenFile*> FFrames;
    QPointer<TFraOpenFile> FPopupFra;
    bool FSBUpdating = false;
    std::shared_ptr<TFolderListing> FListing;
    QTimer* FListingTimer = nullptr;
    bool FPlacing = false;
    bool FPlaceAgain = false;
    bool FRemoveOffered = false;
    std::unique_ptr<TDlgOpenFileZoom> FZoom;
};

// The one open dialog of the run, made on first use; freed by DoneDlgOpenFile.
TDlgOpenFile* DlgOpenFile();
void DoneDlgOpenFile();
