// The two fixed frames of the picture dialog. TFraBFOriginal edits the source stage: a picture file
// (chosen with the program's open dialog or pasted from the clipboard), a picture of the online
// gallery, the whole picture or a cut-out, and for pictures from a mail-merge field that field and
// the pictures' folder. TFraBFAusgabe edits the output stage: size mode, a frame line and the fill
// shown where no picture is found.
//
// A picture chosen during a run stays pending in the source frame and reaches the stage only through
// GetValues ("Übernehmen"); meanwhile the dialog shows it through the stage's EditBitmap. The output
// frame has no change event: the dialog reads it on "Übernehmen" only.
#pragma once

#include "platform/vcl/Controls.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <functional>
#include <memory>

class TBF_AusgabeBild;
class TBF_OriginalBild;
class TDataComboBox;
class TExtDialog;
class TFloatInput;
class TImgButton;
class TInfoLabel;
class TKalCheckPanel;
class TKalColorBox;
class TMyPageControl;
class TMyRadioButton;
class TMyRadioGroup;
class TMyTabSheet;

// What the frames reach in the application above them; set at start-up.
struct TPictureDialogHooks {
    // The open dialog as picture picker: file types of pictures, ShowPath the start folder (updated
    // with the folder shown), DefaultPath the standard folder; true with the chosen file's full name.
    std::function<bool(QString& ShowPath, const QString& DefaultPath, const QString& Title, QString& FileName)>
        ChoosePictureFile;
    // The same as picker of vector graphics (metafiles).
    std::function<bool(QString& ShowPath, const QString& DefaultPath, const QString& Title, QString& FileName)>
        ChooseGraphicFile;
    // The folder picker; true with the chosen folder in NewPath.
    std::function<bool(const QString& Info, const QString& OldPath, bool CanCreate, QString& NewPath)>
        SelectDirectory;
    // The online gallery; true with the decoded picture data, its theme and its name.
    std::function<bool(QByteArray& Data, QString& Thema, QString& BildName)> OpenGallery;
};
TPictureDialogHooks& PictureDialogHooks();

class TFraBFOriginal : public TWinControlBase<QWidget> {
public:
    explicit TFraBFOriginal(QWidget* AOwner = nullptr);
    ~TFraBFOriginal() override;

    // Shows Filter and drops every pending picture. The mail-merge page lists the fields of the
    // current data source and shows the stored field and folder; its tab shows with Seriendruck.
    void SetValues(TBF_OriginalBild* Filter, bool Seriendruck);
    // Writes names, folder and a pending picture into Filter (the stage given to SetValues).
    void GetValues(TBF_OriginalBild* Filter);

    // The handlers of the buttons, public for the dialog and tests.
    void BtnBQDateiClick();
    void BtnBQZwAblageClick();
    void BtnVZRDateiClick();
    void BtnDQSerDVerzeichnisClick();

    TNotifyEvent OnImageChanged;
    TNotifyEvent OnPropsChanged;

    TMyPageControl* PCBildQuelle;
    TMyTabSheet *TSDatei, *TSSerDruck, *TSVZR;
    TInfoLabel *TxtBQDatei, *TxtBQPfad;
    TImgButton *BtnBQDatei, *BtnBQZwAblage;
    TDataComboBox* CBBQSerDFeld;
    TInfoLabel* TxtBQSerDVerz;
    TImgButton* BtnDQSerDVerzeichnis;
    TInfoLabel *TxtBQVZRName, *TxtBQVZRThema;
    TImgButton* BtnVZRDatei;
    TMyRadioButton *RBBildKomplett, *RBBildAusschnitt;

private:
    void PCBildQuelleChange();
    void CBBQSerDFeldChange();
    void SetKomplett(bool Value);
    void UpdateEditBitmap();
    void DropPending();
    // Takes a file as the pending file picture; false (with a message) when it cannot be read.
    bool TakeFile(const QString& FileName);

    bool FUpdate = false;
    TBF_OriginalBild* FFilter = nullptr;
    QString FPfad, FDatei, FThema, FBildName, FSDFeld, FSDVerz, FAktVerz;
    QByteArray FImgStream;
    QByteArray FVZRStream;
    std::unique_ptr<QImage> FClpbrdImage;
};

class TFraBFAusgabe : public TWinControlBase<QWidget> {
public:
    explicit TFraBFAusgabe(QWidget* AOwner = nullptr);
    ~TFraBFAusgabe() override;

    // With Seriendruck the frame is 251 pixels high and offers the no-picture fill, else 185.
    void SetValues(TBF_AusgabeBild* Filter, bool Seriendruck);
    void GetValues(TBF_AusgabeBild* Filter);

    TMyRadioGroup* RGBildFormat;
    TKalCheckPanel* CPRahmen;
    TFloatInput* FIRahmenDicke;
    TKalColorBox* CBRahmenFarbe;
    TKalCheckPanel* CPFuellung;
    TKalColorBox* CBFuellung;
    std::unique_ptr<TExtDialog> MsgRangeError;

private:
    bool FUpdate = false;
};
