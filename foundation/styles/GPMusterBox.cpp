/*
 * Lets the user pick a texture of the global library or add one from a picture file. The list's
 * entries carry TGPTexture pointers, from which both the sample drawing and Texture() work.
 * FItemIndex remembers a selection that was set or reported, and ComboBoxClick calls Notify only
 * when the list differs from it. The button leads through the file dialog to AddChosenFile, which
 * copies a file into FPath where needed, and on to LoadAndAddBitmap.
 */
#include "foundation/styles/GPMusterBox.h"

#include "drawing/graphics/MyGraphics.h"
#include "foundation/settings/Basics.h"
#include "foundation/settings/FileStuff.h"
#include "foundation/settings/Zentral.h"
#include "foundation/styles/GPTextures.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QPainter>
#include <QResizeEvent>

TGPMusterBox::TGPMusterBox(QWidget* AOwner) : TKalPanel(AOwner)
{
    SetCaption(QString());
    resize(241, 33);

    FComboBox = new TDataComboBox(this);
    FComboBox->setGeometry(4, 4, 154, 25);
    FComboBox->SetItemHeight(19);
    FComboBox->SetStyle(csOwnerDrawVariable);
    FComboBox->OnClick = [this](TObject* S) { ComboBoxClick(S); };
    FComboBox->OnDrawItem = [this](TObject* C, int32_t I, const TRect& R, TOwnerDrawState St, QPainter* P) {
        ComboBoxDrawItem(C, I, R, St, P);
    };

    FImgButton = new TImgButton(this);
    FImgButton->SetCaption(QStringLiteral("Hinzufügen ..."));
    FImgButton->setGeometry(83, 4, FImgButton->width(), 25);
    FImgButton->OnClick = [this](TObject* S) { ButtonClick(S); };
    Arrange();
}

void TGPMusterBox::Reload()
{
    // The list is replaced as a whole; FillItems first waits for a scan of the library still
    // running on another thread.
    GlobalTextures->FillItems(FComboBox->Items());
    if (FComboBox->count() > 0)
        FComboBox->SetItemIndex(0);
}

void TGPMusterBox::LoadAndAddBitmap(const QString& FileName)
{
    // A file that fails to load throws here, before the list or the selection has changed.
    TGPTexture* texture = GlobalTextures->AddItem(FileName);
    // The list keeps its entries sorted by name.
    int32_t index = 0;
    // The <= puts a new entry behind those of the same name: "holz" added to Holz, Stein gets
    // index 1.
    while (index < FComboBox->count() && FComboBox->itemText(index).compare(texture->Name(), Qt::CaseInsensitive) <= 0)
        ++index;
    FComboBox->Items()->InsertObject(index, texture->Name(), texture);
    FComboBox->SetItemIndex(index);
    FItemIndex = index;
    Notify();
}

void TGPMusterBox::AddChosenFile(const QString& FileName)
{
    const QFileInfo file(FileName);
    if (QDir(file.absolutePath()) != QDir(FPath)) {
        QString used;
        CopyFileUnique(FileName, FPath, used, MaxLibraryTextureBytes);
        const QString copy = QDir(FPath).filePath(used);
        // A copy that is no texture does not stay in the library's folder.
        try {
            LoadAndAddBitmap(copy);
        } catch (...) {
            QFile::remove(copy);
            throw;
        }
    } else {
        // This file was in the folder already, so it is not removed when loading fails.
        LoadAndAddBitmap(QDir(FPath).filePath(file.fileName()));
    }
}

void TGPMusterBox::SetBtnWidth(int32_t Value)
{
    if (Value == FImgButton->width())
        return;
    FImgButton->resize(Value, FImgButton->height());
    Arrange();
}

void TGPMusterBox::SetItemIndex(int32_t Value)
{
    // -1 clears the selection: the next pick of any entry is a change.
    if (Value < -1 || Value == FComboBox->ItemIndex())
        return;
    // Selecting from code does not notify; FItemIndex moves along so that a later click on this
    // entry is no change.
    FItemIndex = Value;
    FComboBox->SetItemIndex(Value);
}

QString TGPMusterBox::Text() const
{
    const int32_t i = FComboBox->ItemIndex();
    return i >= 0 ? FComboBox->itemText(i) : QString();
}

// A name not in the list leaves the selection as it is; case is ignored.
void TGPMusterBox::SetText(const QString& Value)
{
    for (int32_t i = 0; i < FComboBox->count(); ++i)
        if (FComboBox->itemText(i).compare(Value, Qt::CaseInsensitive) == 0) {
            FComboBox->SetItemIndex(i);
            FItemIndex = i;
            return;
        }
}

TGPTexture* TGPMusterBox::Texture() const
{
    const int32_t i = FComboBox->ItemIndex();
    // Without a selection the caller gets NoTexture, not null.
    return i >= 0 ? static_cast<TGPTexture*>(FComboBox->Items()->Objects(i)) : NoTexture;
}

void TGPMusterBox::SetTexture(TGPTexture* Value)
{
    const int32_t i = FComboBox->Items()->IndexOfObject(Value);
    if (i < 0)
        return;
    FComboBox->SetItemIndex(i);
    FItemIndex = i;
}

void TGPMusterBox::Notify()
{
    if (FDoNotify && OnChange)
        OnChange(this);
}

void TGPMusterBox::ComboBoxClick(TObject*)
{
    if (FComboBox->ItemIndex() == FItemIndex)
        return;
    FItemIndex = FComboBox->ItemIndex();
    Notify();
}

void TGPMusterBox::ButtonClick(TObject*)
{
    if (FAutoLoad && !FPath.isEmpty())
        RunAddFileDialog();
    // Called after the dialog too, and also when it was cancelled.
    if (OnBtnClick)
        OnBtnClick(this);
}

void TGPMusterBox::RunAddFileDialog()
{
    QFileDialog dialog(this, QStringLiteral("Musterdatei hinzufügen:"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::ReadOnly);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // The folder of the user's pictures for patterns, never the working folder.
    dialog.setDirectory(!TexturePath.isEmpty()        ? TexturePath
                            : !DocumentsDir.isEmpty() ? DocumentsDir
                                                      : QDir::homePath());
    // Qt takes the patterns from the last parentheses; the pair before it only shows them in the
    // caption.
    const QStringList filters{
        QStringLiteral(
            "Alle Dateien (*.bmp;*.jpg;*.jpeg;*.png;*.gif;*.tif;*.tiff) (*.bmp *.png *.jpg *.jpeg *.gif *.tif *.tiff)"),
        QStringLiteral("Bitmaps (*.bmp) (*.bmp)"),
        QStringLiteral("Portable Network Graphics (*.png) (*.png)"),
        QStringLiteral("JPEG Bilddateien (*.jpg;*.jpeg) (*.jpg *.jpeg)"),
        QStringLiteral("GIF Bilddateien (*.gif) (*.gif)"),
        QStringLiteral("TIFF Bilddateien (*.tif, *.tiff) (*.tif *.tiff)"),
    };
    dialog.setNameFilters(filters);
    dialog.selectNameFilter(filters.first());
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("&Hinzufügen"));
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("&Abbrechen"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    AddChosenFile(dialog.selectedFiles().first());
}

void TGPMusterBox::ComboBoxDrawItem(TObject*, int32_t Index, const TRect& Rect, TOwnerDrawState, QPainter* Canvas)
{
    const QRect r(Rect.Left, Rect.Top, Rect.Right - Rect.Left, Rect.Bottom - Rect.Top);
    // Done before the index check, so that a call without a valid entry still paints the
    // background.
    Canvas->fillRect(r, Canvas->brush());
    if (Index < 0 || Index >= FComboBox->count())
        return;
    auto* texture = static_cast<TGPTexture*>(FComboBox->Items()->Objects(Index));
    if (texture) {
        TMyGraphics g(Canvas, false, true);
        // Moves the origin to the entry, so that each sample starts at the same point of the
        // pattern.
        g.TranslateTransform(float(Rect.Left), float(Rect.Top));
        texture->Fill(&g, TGPRectF{0, 0, 57, float(r.height())}, false);
    }
    // The sample is 57 wide and the text starts at 60, leaving a gap of 3.
    const QRect textRect = r.adjusted(60, 0, 0, 0);
    const QString text = Canvas->fontMetrics().elidedText(FComboBox->itemText(Index), Qt::ElideRight, textRect.width());
    Canvas->drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, text);
}

void TGPMusterBox::Arrange()
{
    FImgButton->move(width() - FImgButton->width() - ScaleToDpi(4), FImgButton->y());
    // The 12 are three gaps of 4: left, between and right. Unscaled, with a width of 241 and a
    // button of 80, the button moves to 157 and the list gets 149, ending at 4 + 149 = 153.
    FComboBox->resize(width() - FImgButton->width() - ScaleToDpi(12), FComboBox->height());
}

void TGPMusterBox::resizeEvent(QResizeEvent* Event)
{
    TKalPanel::resizeEvent(Event);
    const int32_t h = ScaleToDpi(34);
    const int32_t w = std::max(width(), ScaleToDpi(162));
    if (height() != h || width() != w) {
        // This resize brings a second event, which finds the size right and arranges; 100 x 20
        // becomes 162 x 34 unscaled.
        resize(w, h);
        return;
    }
    Arrange();
}
