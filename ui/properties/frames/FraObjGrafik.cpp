/*
 * Puts a metafile into the bound graphic field from a chosen file or from the clipboard, and
 * switches the field between keeping the aspect ratio and filling its area. Both sources end
 * alike: the field takes the data, its show bitmap is freed, and OnGrafikChanged is raised through
 * DoGrafikChanged. A refusal goes to the error hook instead and raises no event. Until SetInfos
 * has bound a field, the clicks and LadeDatei do nothing.
 */
#include "ui/properties/frames/FraObjGrafik.h"

#include "document/fields/FeldGrafik.h"
#include "foundation/settings/ExtClipboard.h"
#include "foundation/settings/Zentral.h"
#include "pictures/ui/BildQuelleFrames.h"
#include "platform/rtl/Lists.h"
#include "platform/rtl/Streams.h"
#include "ui/controls/ExtDialog.h"
#include "ui/controls/buttons/ImageButtons.h"
#include "ui/controls/buttons/MyButtonControls.h"
#include "ui/controls/panels/KalPanel.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScopeGuard>
#include <QVBoxLayout>

// Returns a reference to one function-local static, so a replacement assigned by a caller holds
// for every frame. Callers test it first, so an empty function suppresses the message.
std::function<void(QWidget*, const QString&)>& TFraObjGrafik::ShowErrorHook()
{
    static std::function<void(QWidget*, const QString&)> hook = [](QWidget* Parent, const QString& Text) {
        TExtDialog msg(Parent);
        msg.Title = QStringLiteral("Grafik laden");
        msg.DialogType = mtError;
        // Each line break in the text starts a new entry of the dialog's line list.
        msg.Info = Text.split(u'\n');
        msg.Execute();
    };
    return hook;
}

TFraObjGrafik::TFraObjGrafik(QWidget* Owner) : TCustomControlBase(Owner)
{
    setProperty("HelpContext", 59);
    auto* haupt = new QVBoxLayout(this);
    haupt->setContentsMargins(0, 0, 0, 0);
    const auto knopf = [this, haupt](const QString& Caption, int32_t Bild) {
        auto* b = new TImgButton(this);
        b->SetCaption(Caption);
        b->SetDefaultImages(true);
        b->SetEnabledIndex(Bild);
        haupt->addWidget(b, 0, Qt::AlignLeft);
        return b;
    };
    BtnDatei = knopf(QStringLiteral("Grafik aus Datei laden ..."), 35);
    BtnZwischenablage = knopf(QStringLiteral("Grafik aus Zwischenablage"), 41);
    BtnZwischenablage->setEnabled(false);
    GBAnzeige = new TKalGroupBox(this);
    GBAnzeige->SetCaption(QStringLiteral("Anzeige der Grafik:"));
    auto* anzeige = new QVBoxLayout(GBAnzeige);
    RBScale = new TMyRadioButton(GBAnzeige);
    RBScale->setText(QStringLiteral("Seitenverhältnis beibehalten"));
    RBStretch = new TMyRadioButton(GBAnzeige);
    RBStretch->setText(QStringLiteral("Komplett ausfüllend"));
    anzeige->addWidget(RBScale);
    anzeige->addWidget(RBStretch);
    haupt->addWidget(GBAnzeige);
    haupt->addStretch(1);

    BtnDatei->OnClick = [this](TObject*) { BtnDateiClick(); };
    BtnZwischenablage->OnClick = [this](TObject*) { BtnZwischenablageClick(); };
    for (TMyRadioButton* rb : {RBScale, RBStretch})
        rb->OnClick = [this, rb](TObject*) {
            // FUpdating keeps SetInfos from writing its own selection back into the field, and the
            // Checked test lets only the button that is now selected write.
            if (FUpdating || !FFeld || !rb->Checked())
                return;
            FFeld->SetStretch(RBStretch->Checked());
            DoGrafikChanged();
        };
    // The platform's clipboard reports its changes; the button follows them while the frame lives.
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        connect(clipboard, &QClipboard::dataChanged, this, [this] { ClipboardChanged(); });
    // dataChanged reports only later changes, so the content already on the clipboard has to be
    // queried once here.
    ClipboardChanged();
}

TFraObjGrafik::~TFraObjGrafik() = default;

void TFraObjGrafik::SetInfos(TFeldGrafik* Feld)
{
    FUpdating = true;
    // The guard clears the flag on every way out, also by an exception; a flag left set would make
    // the radio buttons ignore clicks.
    auto fertig = qScopeGuard([this] { FUpdating = false; });
    FFeld = Feld;
    (Feld && Feld->Stretch() ? RBStretch : RBScale)->SetChecked(true);
    ClipboardChanged();
}

void TFraObjGrafik::ClipboardChanged() { BtnZwischenablage->setEnabled(ExtClipboard()->HasMetafile()); }

bool TFraObjGrafik::LadeDatei(const QString& FileName)
{
    if (!FFeld)
        return false;
    QString fehler;
    if (!FFeld->TryLoadFromFile(FileName, fehler)) {
        if (ShowErrorHook())
            ShowErrorHook()(this, fehler);
        return false;
    }
    // Remembered only after a successful load, so a refused file does not move the starting point
    // of the next file dialog.
    OldGraphicsPath = FFeld->Pfad();
    FFeld->FreeShowBitmap();
    DoGrafikChanged();
    return true;
}

void TFraObjGrafik::BtnDateiClick()
{
    if (!FFeld)
        return;
    const auto& waehlen = PictureDialogHooks().ChooseGraphicFile;
    if (!waehlen)
        return;
    // A local copy, so the chooser cannot alter OldGraphicsPath itself.
    QString start = OldGraphicsPath;
    QString datei;
    if (waehlen(start, GraphicsPath, QStringLiteral("Grafik auswählen ..."), datei))
        LadeDatei(datei);
}

void TFraObjGrafik::BtnZwischenablageClick()
{
    if (!FFeld)
        return;
    TExtClipboard* clipboard = ExtClipboard();
    // The enhanced format is tried first. A format that is absent or yields no stream passes on to
    // the next, but data the field refuses ends the paste with a message, without trying the other
    // format or the file list.
    for (const uint16_t format : {CF_ENHMETAFILE, CF_METAFILEPICT}) {
        TMemoryStream daten;
        if (clipboard->HasFormat(format) && clipboard->GetMemoryStream(format, &daten)) {
            if (!FFeld->TakeMetafile(daten.ToBytes())) {
                if (ShowErrorHook())
                    ShowErrorHook()(this, QStringLiteral("Die Zwischenablage enthält keine lesbare Grafik (WMF oder "
                                                         "EMF).\nBitte kopieren Sie die Grafik erneut."));
                return;
            }
            FFeld->FreeShowBitmap();
            DoGrafikChanged();
            return;
        }
    }
    // Reached only when neither metafile format delivered data. Of several files just the first is
    // loaded, and LadeDatei does the reporting.
    TStringList dateien;
    if (clipboard->GetMetaFiles(&dateien) && dateien.Count() > 0)
        LadeDatei(dateien.Strings(0));
}

void TFraObjGrafik::DoGrafikChanged()
{
    if (OnGrafikChanged)
        OnGrafikChanged(this);
}
