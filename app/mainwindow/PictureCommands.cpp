#include "app/mainwindow/PictureCommands.h"

#include "app/mainwindow/FrmMain.h"
#include "app/mainwindow/MainActions.h"
#include "app/mainwindow/MainCommands.h"
#include "document/fields/Felder.h"
#include "document/fields/FieldKinds.h"
#include "document/fields/TGA_Felder.h"
#include "document/layout/Layer.h"
#include "document/layout/LayoutBasis.h"
#include "foundation/settings/ExtClipboard.h"
#include "foundation/settings/Zentral.h"
#include "pictures/ui/BildQuelleDlg.h"
#include "platform/rtl/Lists.h"
#include "platform/vcl/VclTypes.h"
#include "ui/controls/ExtDialog.h"
#include "ui/controls/dialogs/Status.h"
#include "workspace/edit/EditStuff.h"
#include "workspace/edit/LayoutMouse.h"
#include "workspace/edit/TGA_EditStuff.h"
#include "workspace/layoutwindow/LayoutWindow.h"
#include "platform/rtl/SysUtils.h"

#include "pictures/PictureBytes.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/RegularFile.h"

#include <QAction>
#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMimeData>
#include <QScopeGuard>

#include <cmath>

namespace {

const QString PasteUndoText = QStringLiteral("neu (aus Zwischenablage)");

// The pixel size the clipboard's picture announces in its file header, read without decoding it;
// invalid when no picture file is offered. A picture handed over inside this program has no file.
QSize ClipboardImageSize(const QMimeData* Data)
{
    for (const QString& format : Data->formats()) {
        if (!format.startsWith(QStringLiteral("image/")))
            continue;
        QByteArray bytes = Data->data(format);
        QBuffer buffer(&bytes);
        if (!buffer.open(QIODevice::ReadOnly))
            continue;
        QImageReader reader(&buffer);
        const QSize size = reader.size();
        if (size.isValid())
            return size;
    }
    return QSize();
}

// The clipboard's picture in 32-bit pixels, whatever the copying program offered (palettes of one bit
// among them), or a null image. A picture of more than MaxPastedPixels is not decoded at all: Size
// tells its size then and the image is null.
QImage ClipboardImage(QSize& Size)
{
    Size = QSize();
    const QMimeData* data = QApplication::clipboard()->mimeData();
    if (!data || !data->hasImage())
        return QImage();
    Size = ClipboardImageSize(data);
    if (Size.isValid() && int64_t(Size.width()) * Size.height() > MaxPastedPixels)
        return QImage();
    QImage image = qvariant_cast<QImage>(data->imageData());
    Size = image.size();
    if (int64_t(Size.width()) * Size.height() > MaxPastedPixels)
        return QImage();
    return image.convertToFormat(QImage::Format_ARGB32);
}


// A file name of a message, shortened in its middle so that a long name keeps the dialog narrow.
QString ShortFileName(const QString& FileName)
{
    const QString name = QFileInfo(FileName).fileName();
    constexpr qsizetype keep = 28;
    return name.size() <= 2 * keep + 1 ? name : name.left(keep) + QChar(0x2026) + name.right(keep);
}

} // namespace

void SetUpLargeImageMessage(TExtDialog& Dlg, QSize Size)
{
    const auto number = [](int64_t N) { return FormatFloat(QStringLiteral("#,##0"), double(N)); };
    Dlg.Title = QStringLiteral("Bild zu groß");
    Dlg.Info = {QStringLiteral("Das Bild in der Zwischenablage hat %1 × %2 Pixel.")
                    .arg(number(Size.width()), number(Size.height())),
                QStringLiteral("Eingefügt werden Bilder bis %1 Millionen Pixel.").arg(MaxPastedPixels / 1000000),
                QStringLiteral("Bitte verkleinern Sie das Bild im anderen Programm und kopieren Sie es erneut.")};
    Dlg.DialogType = mtWarning;
    Dlg.SetBtnSystem({mbOK});
}

void SetUpPictureCountMessage(TExtDialog& Dlg, int32_t Count)
{
    Dlg.Title = QStringLiteral("Zu viele Bilder auf einmal");
    Dlg.Info = {QStringLiteral("Es sind %1 Bilder.").arg(Count),
                QStringLiteral("Auf einmal lassen sich höchstens %1 Bild-Objekte erzeugen.").arg(MaxPicturesAtOnce),
                QStringLiteral("Bitte fügen Sie die Bilder in kleineren Gruppen ein.")};
    Dlg.DialogType = mtWarning;
    Dlg.SetBtnSystem({mbOK});
}

bool AcceptPictureCount(QWidget* Parent, int32_t Count)
{
    if (Count <= MaxPicturesAtOnce)
        return true;
    TExtDialog dlg(Parent);
    SetUpPictureCountMessage(dlg, Count);
    dlg.Execute();
    return false;
}

QStringList KeepReadablePictureFiles(TStringList* Files)
{
    QStringList leftOut;
    for (int32_t i = Files->Count() - 1; i >= 0; --i) {
        const TRegularFile file = ProbeRegularFile(Files->Strings(i), MaxPictureFileBytes());
        QString reason;
        switch (file.Status) {
        case TRegularFileStatus::Ok: continue;
        case TRegularFileStatus::Missing: reason = QStringLiteral("nicht vorhanden"); break;
        case TRegularFileStatus::NotRegular: reason = QStringLiteral("keine gewöhnliche Datei"); break;
        case TRegularFileStatus::TooLarge:
            reason = QStringLiteral("größer als %1 MB").arg(MaxPictureFileBytes() >> 20);
            break;
        case TRegularFileStatus::Unreadable: reason = QStringLiteral("nicht lesbar (%1)").arg(file.Reason); break;
        }
        leftOut.prepend(QStringLiteral("\"%1\": %2").arg(ShortFileName(Files->Strings(i)), reason));
        Files->Delete(i);
    }
    return leftOut;
}

void SetUpLeftOutFilesMessage(TExtDialog& Dlg, const QStringList& LeftOut)
{
    constexpr qsizetype shown = 8;
    Dlg.Title = QStringLiteral("Nicht eingefügte Dateien");
    Dlg.Info = {CountNoun(LeftOut.size(), QStringLiteral("Datei wurde"), QStringLiteral("Dateien wurden")) +
                QStringLiteral(" nicht eingefügt:")};
    Dlg.Info += LeftOut.mid(0, shown);
    if (LeftOut.size() > shown)
        Dlg.Info << QStringLiteral("… und %1 weitere.").arg(LeftOut.size() - shown);
    Dlg.DialogType = mtWarning;
    Dlg.SetBtnSystem({mbOK});
}

void ShowLeftOutFiles(QWidget* Parent, const QStringList& LeftOut)
{
    if (LeftOut.isEmpty())
        return;
    TExtDialog dlg(Parent);
    SetUpLeftOutFilesMessage(dlg, LeftOut);
    dlg.Execute();
}

TPictureCommands::TPictureCommands(TFrmMain* Form, TMainActions* Actions, TLayoutMouse* Mouse, TMainCommands* Commands)
    : QObject(Commands), FForm(Form), FActions(Actions), FMouse(Mouse), FCommands(Commands)
{
    RunDialog = [](TDlgBildQuelle* Dialog) { return int32_t(Dialog->exec()); };
    Actions->HandleItem(QStringLiteral("MIBildEigenschaften"), [this] { EditPictureSource(); });
    Actions->Handle(QStringLiteral("AcEditPasteBild"), [this] { PasteBild(false); });
    // The sheet pop-up's entry pastes where the pop-up was opened; the menu and tool bar at the margin.
    if (QAction* popup = Actions->Item(QStringLiteral("PMEditPasteBild"))) {
        QObject::disconnect(popup, &QAction::triggered, nullptr, nullptr);
        QObject::connect(popup, &QAction::triggered, this, [this] {
            if (FActions->Item(QStringLiteral("AcEditPasteBild"))->isEnabled())
                PasteBild(true);
        });
    }
    QObject::connect(QApplication::clipboard(), &QClipboard::dataChanged, this, [this] { UpdatePasteState(); });
    UpdatePasteState();
}

void TPictureCommands::UpdatePasteState()
{
    FActions->Enable(QStringLiteral("AcEditPasteBild"), ExtClipboard()->HasGraphic());
}

bool TPictureCommands::EditPictureSource()
{
    const TFieldKind* kind = FieldKindOf(AktFeld);
    if (!kind || !kind->Picture.Source)
        return false;
    TFeldBasis* bild = AktFeld;
    FMouse->SetWorkCursor(crDefault);
    TDlgBildQuelle* dialog = PictureDialog();
    dialog->Begin(kind->Picture.Source(bild), ProgKind == 12);
    int32_t result = mrNo;
    {
        // Finish ends the run also when the run fails.
        auto finish = qScopeGuard([&] { dialog->Finish(mrNo); });
        result = RunDialog(dialog);
        finish.dismiss();
    }
    // The undo step records the field as it was, before the dialog writes the picture back.
    if (result == mrYes)
        AddUndo(usGeaendert, QStringLiteral("Bild geändert"), {bild});
    const bool taken = dialog->Finish(result);
    if (taken) {
        // The kept pictures of the field show the picture as it was: the work area draws it anew.
        bild->FreeMoveBitmap();
        bild->FreeShowBitmap();
        bild->UpdateInspektorNode();
        FMouse->SetPreviewUpdate(true);
        FForm->LayoutWindow()->Preview()->Invalidate();
        LayoutModified = true;
        FCommands->ShowFeldInfos();
        FCommands->CheckItems();
    }
    FForm->LayoutWindow()->LayoutUpdate();
    return taken;
}

void TPictureCommands::AddPictureField(TFeldBasis* Feld)
{
    Feld->SetWidth(500);
    Feld->SetHeight(500);
    Feld->SetIstNeu(false);
    AktFeld = Feld;
    if (TLayer* layer = AktLayer())
        layer->AddFeld(Feld);
    else
        FForm->Felder()->Add(Feld);
    AddUndo(usNeu, PasteUndoText, {Feld});
    FForm->LayoutWindow()->LayoutUpdate();
    QApplication::processEvents();
}

void TPictureCommands::FinishNewFields(TFeldBasis* Last)
{
    GlobalTGAEditHelper()->AddSelBuffer(Last, true);
    AktFeld = Last;
    FMouse->SetHitArea(haBRight);
    FMouse->SetPreviewUpdate(true);
    FCommands->ShowFeldInfos();
    FForm->LayoutWindow()->Preview()->Invalidate();
    FForm->LayoutWindow()->LayoutUpdate();
    LayoutModified = true;
    FCommands->CheckItems();
}

void TPictureCommands::PasteBild(bool FromPopup)
{
    // From the pop-up: the current region at the pop-up's point; else the current field's region at
    // its top left margin corner.
    TLayoutBereich* bereich = AktBereich;
    if (!FromPopup && AktFeld && AktFeld->Bereich())
        bereich = AktFeld->Bereich();
    const TFieldKind* bildArt = PictureFieldKind(false);
    if (!bereich || FMouse->Komplett || !FForm->Felder() || !bildArt)
        return;
    TPreview* preview = FForm->LayoutWindow()->Preview();
    QPoint pos;
    if (FromPopup) {
        pos = QPoint(FMouse->LastMouseX(), FMouse->LastMouseY());
    } else {
        // Positions are on the sheet: the margins count from the region's corner, so that the picture
        // lands inside the label wherever the label lies on the sheet.
        const TGPRectF r = bereich->PaintRect();
        pos = QPoint(int32_t(std::lround(r.X + bereich->RandLinks())), int32_t(std::lround(r.Y + bereich->RandOben())));
    }

    QSize size;
    const QImage image = ClipboardImage(size);
    if (image.isNull() && size.isValid() && int64_t(size.width()) * size.height() > MaxPastedPixels) {
        TExtDialog dlg(FForm);
        SetUpLargeImageMessage(dlg, size);
        dlg.Execute();
        return;
    }
    if (!image.isNull()) {
        TFeldBasis* neu = bildArt->Picture.FromImage(image, bereich, preview, float(pos.x()), float(pos.y()));
        AddPictureField(neu);
        FinishNewFields(neu);
        return;
    }

    TStringList files;
    ExtClipboard()->GetGraphicFiles(&files);
    if (files.Count() == 0 || !AcceptPictureCount(FForm, files.Count()))
        return;
    QStringList leftOut = KeepReadablePictureFiles(&files);
    if (files.Count() == 0) {
        ShowLeftOutFiles(FForm, leftOut);
        return;
    }
    if (files.Count() > 1) {
        TExtDialog dlg(FForm);
        dlg.Title = QStringLiteral("Mehrere Bilder in Zwischenablage:");
        dlg.Info = {QStringLiteral("In der Zwischenablage befinden sich %d Bilder."),
                    QStringLiteral("Jedes dieser Bilder erzeugt ein eigenes Bild-Objekt."),
                    QStringLiteral("Es werden also %d neue Bild-Objekte erzeugt."), QString(),
                    QStringLiteral("Mit dem Einfügen fortfahren?")};
        dlg.DialogType = mtConfirmation;
        dlg.SetBtnSystem({mbYes, mbAbort});
        if (dlg.ExecuteParams({files.Count(), files.Count()}) != mrYes)
            return;
    }
    TFrmStatus* status = FrmStatus();
    status->ShowStatus(CountNoun(files.Count(), QStringLiteral("Bild"), QStringLiteral("Bilder")) + QStringLiteral(" aus Zwischenablage einfügen ..."), files.Count());
    const auto hide = qScopeGuard([status] { status->Hide(); });
    TFeldBasis* letztes = nullptr;
    try {
        for (int32_t i = 0; i < files.Count(); ++i) {
            // A file that cannot be read or decoded is left out; the others are still made.
            try {
                TFeldBasis* feld =
                    bildArt->Picture.FromFile(files.Strings(i), bereich, preview, float(pos.x()), float(pos.y()));
                AddPictureField(feld);
                pos = NextFieldPosition(pos, feld->Width(), feld->Height(), bereich);
                letztes = feld;
            } catch (const Exception& e) {
                leftOut << e.Message();
            }
            status->OneStep();
        }
    } catch (...) {
        // The fields made before a failure stay, as they were recorded for undo.
        if (letztes)
            FinishNewFields(letztes);
        throw;
    }
    if (letztes)
        FinishNewFields(letztes);
    status->Hide();
    ShowLeftOutFiles(FForm, leftOut);
}
