// The picture-font editor: the 90 character slots as frames in which a picture is loaded (from a file
// dialog or by dropping files) and its baseline and cut lines are dragged; the width of the space and
// the spacing of the font; "Grafiken zuordnen ..." for all slots at once. "&Übernehmen" writes the
// font's ".tgr" file (asking for a name in the picture-font folder for a new font).
#pragma once

#include "ui/controls/buttons/ImageButtons.h"

#include <QDialog>
#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>

class QLabel;
class QScrollArea;
class TFloatInput;
class TGFCharInfo;
class TGraphicFont;
class TGPImage;
class TDlgGraphicFonts;

// The handle of a line under the mouse.
enum TFGFSlider { fgfsNone, fgfsBaseL, fgfsBaseR, fgfsLeft, fgfsRight };

// Whether a file name ends in one of the picture extensions a slot takes (whole extension, any case).
bool IsGraphicFontPictureFile(const QString& FileName);

// The paint box of a slot: the picture with its baseline and cut lines and their handles.
class TGFCharBox : public QWidget {
public:
    explicit TGFCharBox(QWidget* Parent);
    std::function<void(QPainter&)> OnPaint;
    std::function<void(QMouseEvent*)> OnMouseDown;
    std::function<void(QMouseEvent*)> OnMouseMove;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
};

// One slot of the editor with its own working copy of the record.
class TFraGraphicsFonts : public QWidget {
public:
    TFraGraphicsFonts(QWidget* Parent, TDlgGraphicFonts* Dialog, int32_t Index);
    ~TFraGraphicsFonts() override;

    int32_t Index() const { return FIndex; }
    bool Changed() const { return FChanged; }
    bool HasPicture() const { return !FBytes.isEmpty(); }
    // Why the picture cannot be drawn (shown in the frame), or empty.
    const QString& Problem() const { return FProblem; }
    // The slot's picture as the program decodes it; null when there is none or it cannot be read.
    const QImage& Picture() const { return FImage; }

    // Shows a record (nullptr clears the frame).
    void SetCharInfo(const TGFCharInfo* CharInfo);
    // A new record of what the frame shows: nullptr when it has no picture. Lines the user did not move
    // keep the stored percentages.
    std::unique_ptr<TGFCharInfo> GetCharInfo() const;
    // Loads a picture file; EFOpenError when it cannot be read.
    void LoadImage(const QString& FileName);
    void RemovePicture();
    void UpdateImgRect();

    // The line positions in paint-box pixels and the picture's place (for tests and the handles).
    int32_t BLine() const { return FBLine; }
    int32_t LLine() const { return FLLine; }
    int32_t RLine() const { return FRLine; }
    const QRect& ImgRect() const { return FImgRect; }
    TGFCharBox* PBZeichen;
    TImgButton* BtnDatei;
    TImgButton* BtnLoeschen;
    QLabel* LbZeichen;
    // Drags a line: the handle is grabbed at From and let go at To (paint-box pixels).
    void DragLine(TFGFSlider Slider, const QPoint& From, const QPoint& To);

protected:
    void dragEnterEvent(QDragEnterEvent* Event) override;
    void dropEvent(QDropEvent* Event) override;

private:
    void Paint(QPainter& P);
    void MouseDown(QMouseEvent* Event);
    void MouseMove(QMouseEvent* Event);
    TFGFSlider SliderAt(const QPoint& P) const;
    void Decode();
    void ChooseFiles();

    TDlgGraphicFonts* FDialog;
    int32_t FIndex;
    QByteArray FBytes;
    QString FFilename;
    float FBaseLine = 0, FLOffset = 0, FROffset = 0;
    bool FBaseMoved = false, FLeftMoved = false, FRightMoved = false;
    QImage FImage;
    QString FProblem;
    QRect FImgRect, FOutRect;
    int32_t FBLine = 0, FLLine = 0, FRLine = 0;
    TFGFSlider FSlider = fgfsNone;
    int32_t FDelta = 0;
    bool FChanged = false;
};

class TDlgGraphicFonts : public QDialog {
public:
    explicit TDlgGraphicFonts(QWidget* Parent = nullptr);
    ~TDlgGraphicFonts() override;

    // Edits Font; true after "&Übernehmen" (the font holds the values and its file is written; a new
    // font got its name).
    static bool Execute(TGraphicFont* Font);
    // Asks for the name of a new font: the chosen file (empty when cancelled). Replaced by tests and by
    // the desktop run; the default shows Qt's file dialog in the picture-font folder.
    static std::function<QString(QWidget* Parent, const QString& Folder)> ChooseFileHook;

    void ShowFont(TGraphicFont* Font);
    // Loads several files, sorted by name, into the slots from StartIdx on; files past the last slot
    // are left out.
    void SetMultiChars(QStringList Files, int32_t StartIdx);
    // Writes the dialog into the font.
    void ApplyToFont();
    // Names a new font, saves and closes; false (dialog stays) when no name was chosen or saving failed.
    bool Uebernehmen();
    bool IsModified() const;
    // The assignment pass through the frames.
    void Zuordnen();

    TFraGraphicsFonts* Frame(int32_t Slot) const { return FFrames[size_t(Slot)]; }
    TFloatInput* FISpaceSize;
    TFloatInput* FICharSpace;
    TImgButton* BtnUebernehmen;
    TImgButton* BtnVerwerfen;
    TImgButton* BtnZuordnen;
    QScrollArea* SCZeichen;

protected:
    void reject() override;

private:
    bool ChooseFileName();

    std::array<TFraGraphicsFonts*, 90> FFrames{};
    TGraphicFont* FGraphicFont = nullptr;
    bool FChanged = false;
    bool FSaved = false;
};
