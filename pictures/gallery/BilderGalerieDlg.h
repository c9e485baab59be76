// The dialogs of the online picture gallery: OpenPictureGallery asks once for permission to go online,
// checks the connection, reads the gallery index the first time and runs the gallery dialog, in which
// the user picks a theme and a picture; the preview window shows one picture large. The result is the
// decoded picture data with the theme's and the picture's name.
#pragma once

#include "pictures/gallery/BilderGalerie.h"

#include <QDialog>

#include <memory>

class QLabel;
class QListWidget;
class QPushButton;
class TBildInfo;
class TExtDialog;
class TImgButton;
class TImgSpeedBtn;
class TInfoLabel;
class TPictureView;

// Theme and BildName preselect a picture and receive the chosen one; Data receives its file data.
// True when a picture was loaded.
bool OpenPictureGallery(QByteArray& Data, QString& Thema, QString& BildName);

class TDlgBilderGalerie : public QDialog, public TObject {
public:
    explicit TDlgBilderGalerie(QWidget* Parent = nullptr);
    ~TDlgBilderGalerie() override;

    // Fills the theme list from the index and preselects Thema and BildName (Begin), runs the
    // dialog modally and hands the loaded picture back (Finish).
    bool Execute(QByteArray& Data, QString& Thema, QString& BildName);
    void Begin(const QString& Thema, const QString& BildName);
    bool Finish(int32_t ModalResult, QByteArray& Data, QString& Thema, QString& BildName);

    void LBThemenClick();
    // What the lists show while they hold nothing: why they are empty.
    void ShowEmptyLists();
    void BtnOKClick();
    void BtnVorschauClick();
    TBildInfo* SelectedBild() const;

    QListWidget* LBThemen;
    TPictureView* PVBilder;
    TInfoLabel* TxtAktuell;
    TImgSpeedBtn* BtnVorschau;
    TImgButton *BtnOK, *BtnCancel;
    std::unique_ptr<TExtDialog> MsgLoadError;
    std::unique_ptr<TExtDialog> MsgWrongVers;

private:
    void ReportResult(TDqzErrorCode Result);
    int32_t FOldIndex = -1;
    QByteArray FStream;
    bool FFilled = false;
};

class TDlgBilderGalerieVorschau : public QDialog, public TObject {
public:
    explicit TDlgBilderGalerieVorschau(QWidget* Parent = nullptr);
    // Shows the picture large; its decoded data is downloaded first when needed.
    TDqzErrorCode Execute(TBildInfo* BildInfo);
    // The client size for a picture of Size on a screen of Screen: 80 % of the screen at most, the
    // picture's aspect kept.
    static QSize FitSize(QSize Size, QSize Screen);

protected:
    void paintEvent(QPaintEvent* Event) override;

private:
    QImage FImage;
    QPushButton* FSchliessen;
};

// The gallery's message windows; each shows its German text.
std::unique_ptr<TExtDialog> GalleryMessage(const char* Which);

// The gallery dialog of the program, made on first use.
TDlgBilderGalerie* DlgBilderGalerie();
void DoneBilderGalerie();
