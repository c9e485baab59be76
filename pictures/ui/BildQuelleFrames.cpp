/*
 * Builds the two editing frames and carries values between their widgets and the stage object
 * handed to SetValues and GetValues. In the source frame a button handler first stores new bytes,
 * an image or names in members, then UpdateEditBitmap turns the picture for the current source
 * into a preview on the stage and raises OnImageChanged. The tab and the whole/cut-out choice take
 * another path: they are written to the stage at once. FUpdate keeps the change handlers quiet
 * while SetValues fills the widgets. The output frame has no such intermediate state and converts
 * widget values directly in both directions.
 */
#include "pictures/ui/BildQuelleFrames.h"

#include "foundation/settings/Basics.h"
#include "foundation/settings/ExtClipboard.h"
#include "foundation/settings/Zentral.h"
#include "pictures/BildStufen.h"
#include "pictures/PictureBytes.h"
#include "pictures/ImageCache.h"
#include "platform/gdiplus/Image.h"
#include "platform/rtl/Lists.h"
#include "platform/rtl/RegularFile.h"
#include "ui/controls/DataComboBox.h"
#include "ui/controls/AccessibleNames.h"
#include "ui/controls/ExtDialog.h"
#include "ui/controls/buttons/ImageButtons.h"
#include "ui/controls/buttons/InfoLabel.h"
#include "ui/controls/buttons/MyButtonControls.h"
#include "ui/controls/buttons/MyTabCtrls.h"
#include "ui/controls/edits/NumInput.h"
#include "ui/controls/panels/ColorDlg.h"
#include "ui/controls/panels/ColorStuff.h"
#include "ui/controls/panels/KalPanel.h"
#include "variables/Seriendruck.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QVBoxLayout>

TPictureDialogHooks& PictureDialogHooks()
{
    // Created on the first call and shared by all callers. A hook that was not set is an empty
    // std::function, and calling one throws, so the handlers below test a hook before using it.
    static TPictureDialogHooks hooks;
    return hooks;
}

namespace {

TImgButton* FrameButton(QWidget* Parent, const QString& Caption, const QString& Hint)
{
    auto* button = new TImgButton(Parent);
    button->setText(Caption);
    button->SetHint(Hint);
    // The dots only tell the eye that a dialog follows, so the spoken name leaves them out: "Datei
    // ..." is announced as "Datei".
    button->setAccessibleName(QString(Caption).remove(QStringLiteral(" ...")));
    return button;
}

// A row "Label" with its value label below it.
TInfoLabel* InfoRow(QGridLayout* Grid, QWidget* Parent, const QString& Label, const QString& Accessible)
{
    // The row number is taken once, before anything is added, because adding the caption can
    // extend the grid and change rowCount. Caption and value thus share one row, in columns 0 and
    // 1.
    const int row = Grid->rowCount();
    Grid->addWidget(new QLabel(Label, Parent), row, 0);
    auto* info = new TInfoLabel(Parent);
    // A screen reader reads the caption with the value: "Bilddatei: rot.png".
    SetAccessibleCaption(info, Accessible, [info] { return info->Caption(); });
    Grid->addWidget(info, row, 1);
    return info;
}

// Gives a folder in the form that is stored, "D:/Bilder" becoming "D:/Bilder/". An empty folder
// stays empty, since a lone "/" would mean the root directory.
QString WithTrailingSeparator(const QString& Folder)
{
    return Folder.isEmpty() || Folder.endsWith(u'/') ? Folder : Folder + u'/';
}

} // namespace

// ================================================================ TFraBFOriginal

TFraBFOriginal::TFraBFOriginal(QWidget* AOwner) : TWinControlBase<QWidget>(AOwner)
{
    setObjectName(QStringLiteral("FraBFOriginal"));
    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(4, 4, 4, 4);

    PCBildQuelle = new TMyPageControl(this);
    // The order in which the three sheets are created matters: PCBildQuelleChange derives the
    // source from the page index, with 0 for the file, 1 for mail merge and 2 for the gallery. A
    // new sheet in between needs a change there too.
    TSDatei = new TMyTabSheet(PCBildQuelle);
    TSDatei->SetCaption(QStringLiteral("Datei"));
    auto* datei = new QGridLayout(TSDatei);
    TxtBQDatei = InfoRow(datei, TSDatei, QStringLiteral("Bilddatei:"), QStringLiteral("Bilddatei"));
    TxtBQPfad = InfoRow(datei, TSDatei, QStringLiteral("Ordner:"), QStringLiteral("Ordner"));
    auto* buttons = new QHBoxLayout;
    BtnBQDatei = FrameButton(TSDatei, QStringLiteral("Datei ..."), QStringLiteral("Laden einer Bilddatei"));
    BtnBQZwAblage =
        FrameButton(TSDatei, QStringLiteral("Einfügen"), QStringLiteral("Bild aus Zwischenablage einfügen"));
    buttons->addWidget(BtnBQDatei);
    buttons->addWidget(BtnBQZwAblage);
    buttons->addStretch();
    datei->addLayout(buttons, datei->rowCount(), 0, 1, 2);
    datei->setColumnStretch(1, 1);

    TSSerDruck = new TMyTabSheet(PCBildQuelle);
    TSSerDruck->SetCaption(QStringLiteral("Seriendruck-Datei"));
    auto* serdruck = new QGridLayout(TSSerDruck);
    serdruck->addWidget(new QLabel(QStringLiteral("Aus Feld:"), TSSerDruck), 0, 0);
    CBBQSerDFeld = new TDataComboBox(TSSerDruck);
    CBBQSerDFeld->setAccessibleName(QStringLiteral("Aus Feld"));
    serdruck->addWidget(CBBQSerDFeld, 0, 1);
    TxtBQSerDVerz = InfoRow(serdruck, TSSerDruck, QStringLiteral("Ordner:"), QStringLiteral("Bildordner"));
    BtnDQSerDVerzeichnis =
        FrameButton(TSSerDruck, QStringLiteral("Bildordner ..."), QStringLiteral("Bildordner auswählen"));
    serdruck->addWidget(BtnDQSerDVerzeichnis, serdruck->rowCount(), 0, 1, 2, Qt::AlignLeft);
    serdruck->setColumnStretch(1, 1);

    TSVZR = new TMyTabSheet(PCBildQuelle);
    TSVZR->SetCaption(QStringLiteral("Kalto's Bilder-Galerie"));
    auto* vzr = new QGridLayout(TSVZR);
    TxtBQVZRName = InfoRow(vzr, TSVZR, QStringLiteral("Bildname:"), QStringLiteral("Bildname"));
    TxtBQVZRThema = InfoRow(vzr, TSVZR, QStringLiteral("Thema:"), QStringLiteral("Thema"));
    BtnVZRDatei = FrameButton(TSVZR, QStringLiteral("Auswählen ..."), QString());
    vzr->addWidget(BtnVZRDatei, vzr->rowCount(), 0, 1, 2, Qt::AlignLeft);
    vzr->setColumnStretch(1, 1);
    frame->addWidget(PCBildQuelle);

    RBBildKomplett = new TMyRadioButton(this);
    RBBildKomplett->SetCaption(QStringLiteral("Komplettes Bild"));
    RBBildKomplett->setChecked(true);
    RBBildAusschnitt = new TMyRadioButton(this);
    RBBildAusschnitt->SetCaption(QStringLiteral("Nur markieren Bereich"));
    auto* radios = new QHBoxLayout;
    radios->addWidget(RBBildKomplett);
    radios->addWidget(RBBildAusschnitt);
    radios->addStretch();
    frame->addLayout(radios);

    // The handlers are attached only after all widgets exist and have their first state, so
    // building the frame triggers none of them.
    BtnBQDatei->OnClick = [this](TObject*) { BtnBQDateiClick(); };
    BtnBQZwAblage->OnClick = [this](TObject*) { BtnBQZwAblageClick(); };
    BtnVZRDatei->OnClick = [this](TObject*) { BtnVZRDateiClick(); };
    BtnDQSerDVerzeichnis->OnClick = [this](TObject*) { BtnDQSerDVerzeichnisClick(); };
    PCBildQuelle->OnChange = [this](TObject*) { PCBildQuelleChange(); };
    CBBQSerDFeld->OnSelect = [this](TObject*) { CBBQSerDFeldChange(); };
    RBBildKomplett->OnClick = [this](TObject*) { SetKomplett(true); };
    RBBildAusschnitt->OnClick = [this](TObject*) { SetKomplett(false); };
    resize(451, sizeHint().height());
}

TFraBFOriginal::~TFraBFOriginal() = default;

// Forgets picture data only; names and folders stay as they are. SetValues calls it so that a
// picture chosen for one stage cannot end up in the next, GetValues because the stage has then
// received the data.
void TFraBFOriginal::DropPending()
{
    FImgStream.clear();
    FVZRStream.clear();
    FClpbrdImage.reset();
}

void TFraBFOriginal::SetValues(TBF_OriginalBild* Filter, bool Seriendruck)
{
    // Selecting a page or a field below can raise the same events as a click. Without the flag
    // PCBildQuelleChange would write to the stage while it is still being read. The guard clears
    // the flag on every way out, exceptions included.
    FUpdate = true;
    const auto done = qScopeGuard([this] { FUpdate = false; });
    FFilter = Filter;
    DropPending();
    // Pfad and Datei of the stage have two meanings: theme and picture name for a gallery picture,
    // folder and file name otherwise. The branch sorts them into separate members, and GetValues
    // makes the reverse choice.
    if (Filter->BildQuelle() == bqVZR) {
        FThema = Filter->Pfad();
        FBildName = Filter->Datei();
        TxtBQVZRName->SetCaption(FBildName);
        TxtBQVZRThema->SetCaption(FThema);
        TxtBQDatei->SetCaption(QString());
        TxtBQPfad->SetCaption(QString());
    } else {
        FPfad = Filter->Pfad();
        FDatei = Filter->Datei();
        TxtBQDatei->SetCaption(FDatei);
        TxtBQPfad->SetCaption(FPfad);
        TxtBQVZRName->SetCaption(QString());
        TxtBQVZRThema->SetCaption(QString());
    }
    FSDFeld = Filter->SDFeld();
    FSDVerz = Filter->SDVerz();
    // FAktVerz is the folder to work with, FSDVerz the one to store. When the stage has no merge
    // folder, the default from AktVerz serves for lookups and as the picker's start, while FSDVerz
    // stays empty and is written back empty.
    FAktVerz = FSDVerz.isEmpty() ? Filter->AktVerz() : FSDVerz;
    // The mail-merge page shows the fields of the current data source and the stored field and folder.
    CBBQSerDFeld->clear();
    TSeriendruckInfo& sd = SeriendruckInfo();
    for (int32_t i = 0; i < sd.FieldCount(); ++i)
        CBBQSerDFeld->AddData(sd.GetFieldName(i), i);
    // A stored field that the current data source does not have is still added, with -1 in place
    // of a field index, so that it stays visible and selected instead of vanishing from the
    // display.
    if (!FSDFeld.isEmpty() && CBBQSerDFeld->findText(FSDFeld) < 0)
        CBBQSerDFeld->AddData(FSDFeld, -1);
    CBBQSerDFeld->setCurrentIndex(CBBQSerDFeld->findText(FSDFeld));
    // The folder is stored with its final slash but shown without it, "D:/Bilder/" as "D:/Bilder".
    TxtBQSerDVerz->SetCaption(FSDVerz.endsWith(u'/') ? FSDVerz.chopped(1) : FSDVerz);

    (Filter->Komplett() ? RBBildKomplett : RBBildAusschnitt)->setChecked(true);
    // A person reaches the mail-merge source through its tab, offered where merge pictures are in use.
    TSSerDruck->SetTabVisible(Seriendruck);
    PCBildQuelle->SetActivePage(Filter->BildQuelle() == bqVZR      ? TSVZR
                                : Filter->BildQuelle() == bqSerDru ? TSSerDruck
                                                                   : TSDatei);
}

// Writes straight into the stage without waiting for GetValues. The event is held back while
// SetValues runs, so loading a stage does not count as a change by the user.
void TFraBFOriginal::SetKomplett(bool Value)
{
    if (!FFilter)
        return;
    FFilter->SetKomplett(Value);
    if (OnPropsChanged && !FUpdate)
        OnPropsChanged(this);
}

// Rebuilds the preview from whatever the current source has to offer. Each call creates a new
// bitmap and leaves the pending data in place, because GetValues still needs it.
void TFraBFOriginal::UpdateEditBitmap()
{
    if (!FFilter)
        return;
    switch (FFilter->BildQuelle()) {
    case bqDatei:
        // The order is a ranking: a pasted image, then the bytes of a chosen file, then the
        // picture the stage already holds, and null if there is none. BtnBQZwAblageClick and
        // TakeFile each clear the other's data, so an older choice cannot win here.
        if (FClpbrdImage)
            FFilter->SetEditBitmap(std::make_unique<TGPBitmap>(*FClpbrdImage));
        else if (!FImgStream.isEmpty())
            FFilter->SetEditBitmap(std::make_unique<TGPBitmap>(FImgStream));
        else if (FFilter->MemImage())
            FFilter->SetEditBitmap(FFilter->MemImage()->CreateBitmap());
        else
            FFilter->SetEditBitmap(nullptr);
        break;
    case bqVZR:
        FFilter->SetEditBitmap(FVZRStream.isEmpty() ? nullptr : std::make_unique<TGPBitmap>(FVZRStream));
        break;
    // For mail merge the bitmap is set by CBBQSerDFeldChange, which knows field and folder; here
    // only the notification below follows.
    case bqSerDru:
        break;
    }
    if (OnImageChanged)
        OnImageChanged(this);
}

// Reads the file completely into memory, up to MaxPictureFileBytes. No member is touched before
// the result has been checked, so after a failed read the earlier picture and its labels remain.
bool TFraBFOriginal::TakeFile(const QString& FileName)
{
    TRegularFile file = ReadRegularFile(FileName, MaxPictureFileBytes());
    if (!file.Ok()) {
        TExtDialog msg(this);
        msg.DialogType = mtError;
        msg.Info = {RegularFileProblem(FileName, file, MaxPictureFileBytes())};
        msg.Execute();
        return false;
    }
    // A pasted image ranks before file bytes in both UpdateEditBitmap and GetValues. If it were
    // kept, the newly chosen file would never show.
    FClpbrdImage.reset();
    FImgStream = std::move(file.Bytes);
    const QFileInfo info(FileName);
    FDatei = info.fileName();
    // For "D:/Bilder/rot.png" FDatei becomes "rot.png" and FPfad "D:/Bilder/". OldPicturePath gets
    // the same folder, so the next open dialog starts there.
    FPfad = WithTrailingSeparator(info.absolutePath());
    OldPicturePath = FPfad;
    TxtBQDatei->SetCaption(FDatei);
    TxtBQPfad->SetCaption(FPfad);
    return true;
}

void TFraBFOriginal::BtnBQDateiClick()
{
    auto& hooks = PictureDialogHooks();
    if (!hooks.ChoosePictureFile)
        return;
    // The hook changes the path it is given. Working on a copy leaves OldPicturePath alone when
    // the dialog is cancelled.
    QString showPath = OldPicturePath;
    QString fileName;
    if (!hooks.ChoosePictureFile(showPath, PicturePath, QStringLiteral("Bilddatei auswählen ..."), fileName))
        return;
    // Remembered before the file is read, so the folder is kept even if TakeFile then reports a
    // problem.
    OldPicturePath = showPath;
    if (!TakeFile(fileName))
        return;
    // Lets waiting events run, such as the repaint of the changed labels, before the picture is
    // decoded.
    QApplication::processEvents();
    UpdateEditBitmap();
}

void TFraBFOriginal::BtnBQZwAblageClick()
{
    const QMimeData* data = QApplication::clipboard()->mimeData();
    // Image data comes first; the list of copied files is tried only when the clipboard holds no
    // image.
    if (data && data->hasImage()) {
        // As 32-bit pixels whatever the copying program offered (palettes of one bit among them).
        FClpbrdImage = std::make_unique<QImage>(
            qvariant_cast<QImage>(data->imageData()).convertToFormat(QImage::Format_ARGB32));
        FImgStream.clear();
        // A pasted picture has no folder, and a fixed name takes the place of the file name.
        FPfad.clear();
        FDatei = ClipboardPictureName;
        TxtBQDatei->SetCaption(FDatei);
        TxtBQPfad->SetCaption(FPfad);
        QApplication::processEvents();
        UpdateEditBitmap();
        return;
    }
    TStringList files;
    // When several files were copied, only the first is taken. TakeFile runs last in the
    // condition, so its error message can appear only if there is a file to read.
    if (ExtClipboard()->GetGraphicFiles(&files) && files.Count() > 0 && TakeFile(files.Strings(0))) {
        QApplication::processEvents();
        UpdateEditBitmap();
    }
}

void TFraBFOriginal::BtnVZRDateiClick()
{
    auto& hooks = PictureDialogHooks();
    if (!hooks.OpenGallery)
        return;
    QByteArray data;
    // The gallery receives copies of theme and name, so leaving it without a choice keeps the
    // present ones.
    QString thema = FThema, name = FBildName;
    if (!hooks.OpenGallery(data, thema, name))
        return;
    FVZRStream = data;
    FThema = thema;
    FBildName = name;
    TxtBQVZRName->SetCaption(FBildName);
    TxtBQVZRThema->SetCaption(FThema);
    UpdateEditBitmap();
}

void TFraBFOriginal::BtnDQSerDVerzeichnisClick()
{
    auto& hooks = PictureDialogHooks();
    QString folder;
    if (!hooks.SelectDirectory ||
        !hooks.SelectDirectory(QStringLiteral("Bilddateien sind im Verzeichnis ..."), FAktVerz, true, folder))
        return;
    // Choosing a folder sets both members: FAktVerz for the next lookup and picker start, and
    // FSDVerz so that GetValues stores the choice.
    FSDVerz = FAktVerz = WithTrailingSeparator(folder);
    TxtBQSerDVerz->SetCaption(FSDVerz.chopped(1));
    UpdateEditBitmap();
}

void TFraBFOriginal::PCBildQuelleChange()
{
    if (FUpdate || !FFilter)
        return;
    const int index = PCBildQuelle->indexOf(PCBildQuelle->ActivePage());
    // Any index other than 1 or 2 falls back to the file source, also -1 when no page is found.
    // The preview is refreshed afterwards because each source keeps its own data.
    FFilter->SetBildQuelle(index == 1 ? bqSerDru : index == 2 ? bqVZR : bqDatei);
    UpdateEditBitmap();
}

void TFraBFOriginal::CBBQSerDFeldChange()
{
    if (FUpdate || !FFilter)
        return;
    FSDFeld = CBBQSerDFeld->currentText();
    // Uses FAktVerz rather than FSDVerz, so the preview also works with the default folder while
    // no merge folder has been chosen.
    FFilter->SetEditBitmap(SeriendruckInfo().GetBitmap(FSDFeld, FAktVerz));
    if (OnImageChanged)
        OnImageChanged(this);
}

// Takes the kind of source from the stage itself, where PCBildQuelleChange has already put it. If
// nothing new was chosen for a file or gallery picture, the stored image is left untouched and
// only the names are written.
void TFraBFOriginal::GetValues(TBF_OriginalBild* Filter)
{
    switch (Filter->BildQuelle()) {
    case bqDatei:
        Filter->SetPfad(FPfad);
        Filter->SetDatei(FDatei);
        if (FClpbrdImage) {
            // A pasted image has no file bytes, so it is handed over as a bitmap; a chosen file is
            // passed on with its bytes unchanged.
            TGPBitmap bitmap(*FClpbrdImage);
            Filter->LoadBitmap(&bitmap);
        } else if (!FImgStream.isEmpty())
            Filter->SetMemImage(FImgStream);
        break;
    case bqVZR:
        Filter->SetPfad(FThema);
        Filter->SetDatei(FBildName);
        if (!FVZRStream.isEmpty())
            Filter->SetMemImage(FVZRStream);
        break;
    case bqSerDru:
        Filter->SetPfad(QString());
        Filter->SetDatei(QString());
        // The picture of a mail-merge stage comes from the field, so names and stored image are
        // emptied.
        Filter->SetMemImage(nullptr, 0, 0);
        break;
    }
    // Field and folder are written for every kind of source, so they survive a switch to a file
    // picture and back.
    Filter->SetSDFeld(FSDFeld);
    Filter->SetSDVerz(FSDVerz);
    DropPending();
}

// ================================================================ TFraBFAusgabe

TFraBFAusgabe::TFraBFAusgabe(QWidget* AOwner) : TWinControlBase<QWidget>(AOwner)
{
    setObjectName(QStringLiteral("FraBFAusgabe"));
    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(4, 4, 4, 4);
    RGBildFormat = new TMyRadioGroup(this);
    RGBildFormat->SetCaption(QStringLiteral("Bildformat: "));
    // The position of an entry is its TImgOutSize value, as SetValues and GetValues convert
    // between the two directly. Reordering the texts would change the meaning of stored settings.
    RGBildFormat->SetItems({QStringLiteral("Originalgröße"), QStringLiteral("Höhe wie Ausgabebereich"),
                            QStringLiteral("Breite wie Ausgabebereich"), QStringLiteral("Optimale Größe"),
                            QStringLiteral("Komplett ausfüllend")});
    frame->addWidget(RGBildFormat);

    CPRahmen = new TKalCheckPanel(this);
    CPRahmen->SetCaption(QStringLiteral("Rahmen um Bild:"));
    auto* rahmen = new QHBoxLayout(CPRahmen);
    rahmen->setContentsMargins(8, 24, 8, 8);
    rahmen->addWidget(new QLabel(QStringLiteral("Dicke: "), CPRahmen));
    FIRahmenDicke = new TFloatInput(CPRahmen);
    FIRahmenDicke->setAccessibleName(QStringLiteral("Rahmendicke"));
    FIRahmenDicke->SetPrecision(1);
    FIRahmenDicke->SetMin(0);
    FIRahmenDicke->SetMax(30);
    FIRahmenDicke->SetIncrement(1);
    FIRahmenDicke->SetAutoRange(false);
    rahmen->addWidget(FIRahmenDicke);
    rahmen->addWidget(new QLabel(QStringLiteral("mm"), CPRahmen));
    rahmen->addSpacing(12);
    rahmen->addWidget(new QLabel(QStringLiteral("Farbe:"), CPRahmen));
    CBRahmenFarbe = new TKalColorBox(CPRahmen);
    CBRahmenFarbe->setAccessibleName(QStringLiteral("Rahmenfarbe"));
    rahmen->addWidget(CBRahmenFarbe, 1);
    frame->addWidget(CPRahmen);

    CPFuellung = new TKalCheckPanel(this);
    CPFuellung->SetCaption(QStringLiteral("Wenn kein Bild gefunden wird ... "));
    auto* fuellung = new QHBoxLayout(CPFuellung);
    fuellung->setContentsMargins(8, 24, 8, 8);
    fuellung->addWidget(new QLabel(QStringLiteral("... Ausgabefläche füllen:"), CPFuellung));
    CBFuellung = new TKalColorBox(CPFuellung);
    CBFuellung->setAccessibleName(QStringLiteral("Füllfarbe"));
    fuellung->addWidget(CBFuellung, 1);
    frame->addWidget(CPFuellung);
    frame->addStretch();

    MsgRangeError = std::make_unique<TExtDialog>(this);
    MsgRangeError->DialogType = mtInformation;
    MsgRangeError->SymbolIndex = 23;
    MsgRangeError->Title = QStringLiteral("Fehlerhafter Wert!");
    // The two %s are filled by ExecuteParams with the limits passed to OnRangeError.
    MsgRangeError->Info = {QStringLiteral("Der eingegebene Wert muss"), QStringLiteral("zwischen %s und %s liegen!")};
    MsgRangeError->Position = poActiveCenter;
    FIRahmenDicke->OnRangeError = [this](TObject*, const QString& Min, const QString& Max, const QString&) {
        MsgRangeError->ExecuteParams({Min, Max});
    };
    // One handler serves both colour boxes. It goes through a TColor variable because the dialog
    // changes its argument in place, while the event supplies a plain uint32_t.
    const auto colour = [](TObject*, uint32_t& Color, uint8_t& Alpha, bool& Changed) {
        TColor color = Color;
        Changed = TDlgColors::Execute(color, Alpha);
        Color = color;
    };
    CBRahmenFarbe->OnBtnClick = colour;
    CBFuellung->OnBtnClick = colour;
    resize(451, ScaleToDpi(185));
}

// Defined here because the header only declares TExtDialog, and the unique_ptr needs the complete
// type to delete it.
TFraBFAusgabe::~TFraBFAusgabe() = default;

void TFraBFAusgabe::SetValues(TBF_AusgabeBild* Filter, bool Seriendruck)
{
    FUpdate = true;
    const auto done = qScopeGuard([this] { FUpdate = false; });
    RGBildFormat->SetItemIndex(Filter->ImgOutSize());
    CPRahmen->SetChecked(Filter->Rahmen());
    // The stage keeps the thickness in tenths of a millimetre and the input shows millimetres: 25
    // appears as 2.5, and GetValues turns 2.5 back into 25.
    FIRahmenDicke->SetValue(Filter->RahmenDicke() / 10.0);
    CBRahmenFarbe->SetGPColor(Filter->RahmenFarbe());
    CPFuellung->SetChecked(Filter->Fuellung());
    CBFuellung->SetGPColor(Filter->FuellFarbe());
    // Hiding affects only the display. The panel still holds the stage's fill settings, and
    // GetValues writes them back unchanged.
    CPFuellung->setVisible(Seriendruck);
    resize(width(), ScaleToDpi(Seriendruck ? 251 : 185));
}

void TFraBFAusgabe::GetValues(TBF_AusgabeBild* Filter)
{
    // Keeps the cast within the enumeration: -1 for no selection becomes 0, the first mode, and
    // anything too large becomes iosFullSize.
    Filter->SetImgOutSize(TImgOutSize(std::clamp(RGBildFormat->ItemIndex(), 0, int32_t(iosFullSize))));
    Filter->SetRahmen(CPRahmen->Checked());
    Filter->SetRahmenDicke(float(FIRahmenDicke->Value() * 10.0));
    Filter->SetRahmenFarbe(CBRahmenFarbe->GetGPColor());
    Filter->SetFuellung(CPFuellung->Checked());
    Filter->SetFuellFarbe(CBFuellung->GetGPColor());
}
