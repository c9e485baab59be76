#include "ui/properties/dialogs/GraphicFontCharsDlg.h"

#include "platform/rtl/Exceptions.h"
#include "text/graphicfonts/GraphicFonts.h"
#include "ui/controls/ExtDialog.h"
#include "ui/controls/buttons/ImageButtons.h"
#include "ui/properties/dialogs/GraphicFontsDlg.h"

#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QString& PictureFolder()
{
    static QString folder = QDir::homePath();
    return folder;
}

QIcon PreviewIcon(const QImage& Image, const QString& Fallback)
{
    QPixmap pixmap(100, 100);
    pixmap.fill(Qt::white);
    QPainter p(&pixmap);
    if (!Image.isNull()) {
        const QImage fitted = Image.scaled(100, 100, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        p.drawImage((100 - fitted.width()) / 2, (100 - fitted.height()) / 2, fitted);
    } else {
        QFont f(QStringLiteral("Arial"));
        f.setPixelSize(60);
        p.setFont(f);
        p.setPen(Qt::gray);
        p.drawText(pixmap.rect(), Qt::AlignCenter, Fallback);
    }
    p.end();
    return QIcon(pixmap);
}

} // namespace

QStringList GraphicFontPictureFiles(const QString& Folder)
{
    QStringList files;
    const QFileInfoList entries = QDir(Folder).entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase | QDir::LocaleAware);
    for (const QFileInfo& info : entries)
        if (IsGraphicFontPictureFile(info.fileName()))
            files << info.absoluteFilePath();
    return files;
}

TGFSlotList::TGFSlotList(QWidget* Parent) : QListWidget(Parent)
{
    setAcceptDrops(true);
    setDropIndicatorShown(true);
}

void TGFSlotList::dragEnterEvent(QDragEnterEvent* Event)
{
    if (Event->source() && Event->source() != this)
        Event->acceptProposedAction();
}

void TGFSlotList::dragMoveEvent(QDragMoveEvent* Event)
{
    if (Event->source() && Event->source() != this && itemAt(Event->position().toPoint()))
        Event->acceptProposedAction();
    else
        Event->ignore();
}

void TGFSlotList::dropEvent(QDropEvent* Event)
{
    QListWidgetItem* item = itemAt(Event->position().toPoint());
    if (!item || !OnDropOnSlot)
        return;
    Event->acceptProposedAction();
    OnDropOnSlot(row(item));
}

TDlgGraphicsFontChars::TDlgGraphicsFontChars(QWidget* Parent) : QDialog(Parent)
{
    setObjectName(QStringLiteral("DlgGraphicsFontChars"));
    setWindowTitle(QStringLiteral("Grafiken zuordnen:"));
    setProperty("HelpContext", 99);
    auto* v = new QVBoxLayout(this);
    auto* ordner = new QHBoxLayout;
    auto* lb = new QLabel(QStringLiteral("Suchen in :"), this);
    EdOrdner = new QLineEdit(this);
    lb->setBuddy(EdOrdner);
    auto* btnOrdner = new TImgButton(this);
    btnOrdner->SetCaption(QStringLiteral("Ordner ..."));
    ordner->addWidget(lb);
    ordner->addWidget(EdOrdner, 1);
    ordner->addWidget(btnOrdner);
    v->addLayout(ordner);
    LVFiles = new QListWidget(this);
    LVFiles->setViewMode(QListView::IconMode);
    LVFiles->setIconSize(QSize(100, 100));
    LVFiles->setResizeMode(QListView::Adjust);
    LVFiles->setDragEnabled(true);
    LVFiles->setMovement(QListView::Static);
    LVFiles->setAccessibleName(QStringLiteral("Grafikdateien"));
    v->addWidget(LVFiles, 1);
    v->addWidget(new QLabel(QStringLiteral("Ziehen Sie die gewünschte Grafik aus dem oberen Feld auf den entsprechenden "
                                           "Bereich im unteren Feld:"),
                            this));
    LVChars = new TGFSlotList(this);
    LVChars->setViewMode(QListView::IconMode);
    LVChars->setIconSize(QSize(100, 100));
    LVChars->setResizeMode(QListView::Adjust);
    LVChars->setMovement(QListView::Static);
    LVChars->setAccessibleName(QStringLiteral("Zeichen"));
    for (int32_t i = 0; i < GFSlotCount; ++i)
        LVChars->addItem(new QListWidgetItem(PreviewIcon(QImage(), GFSlotChar(i)), GFSlotChar(i)));
    v->addWidget(LVChars, 1);
    auto* buttons = new QHBoxLayout;
    BtnOK = new TImgButton(this);
    BtnOK->SetCaption(QStringLiteral("Übernehmen"));
    BtnCancel = new TImgButton(this);
    BtnCancel->SetCaption(QStringLiteral("Verwerfen"));
    buttons->addStretch(1);
    buttons->addWidget(BtnOK);
    buttons->addWidget(BtnCancel);
    v->addLayout(buttons);

    connect(EdOrdner, &QLineEdit::editingFinished, this, [this] { FillFileList(EdOrdner->text()); });
    btnOrdner->OnClick = [this](TObject*) {
        const QString folder = QFileDialog::getExistingDirectory(this, QStringLiteral("Ordner wählen"), EdOrdner->text(),
                                                                 QFileDialog::DontUseNativeDialog);
        if (!folder.isEmpty())
            FillFileList(folder);
    };
    LVChars->OnDropOnSlot = [this](int32_t slot) { AssignSelected(slot); };
    connect(LVChars, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { AssignSelected(LVChars->row(item)); });
    BtnOK->OnClick = [this](TObject*) {
        FChanged = false;
        accept();
    };
    BtnCancel->OnClick = [this](TObject*) { reject(); };
    resize(945, 653);
}

bool TDlgGraphicsFontChars::Execute(TGraphicFont* Font)
{
    TDlgGraphicsFontChars dlg(QApplication::activeWindow());
    dlg.ShowFont(Font);
    dlg.FillFileList(PictureFolder());
    if (dlg.exec() != QDialog::Accepted)
        return false;
    dlg.TakeNewInfos();
    return true;
}

void TDlgGraphicsFontChars::ShowFont(TGraphicFont* Font)
{
    FGraphicFont = Font;
    FNewFiles = QStringList(GFSlotCount, QString());
    for (int32_t i = 0; i < GFSlotCount; ++i)
        ShowSlot(i);
    BtnOK->setEnabled(false);
    FChanged = false;
}

void TDlgGraphicsFontChars::ShowSlot(int32_t Slot)
{
    QImage image;
    if (!FNewFiles[Slot].isEmpty())
        image = QImage(FNewFiles[Slot]);
    else if (const TGFCharInfo* info = FGraphicFont ? FGraphicFont->CharInfo(Slot) : nullptr)
        image = QImage::fromData(info->Stream());
    LVChars->item(Slot)->setIcon(PreviewIcon(image, GFSlotChar(Slot)));
}

void TDlgGraphicsFontChars::FillFileList(const QString& Folder)
{
    PictureFolder() = Folder;
    EdOrdner->setText(Folder);
    LVFiles->clear();
    for (const QString& file : GraphicFontPictureFiles(Folder)) {
        auto* item = new QListWidgetItem(PreviewIcon(QImage(file), QStringLiteral("?")), QFileInfo(file).fileName());
        item->setData(Qt::UserRole, file);
        LVFiles->addItem(item);
    }
}

bool TDlgGraphicsFontChars::AssignSelected(int32_t Slot, bool Ask)
{
    QListWidgetItem* file = LVFiles->currentItem();
    if (!file || Slot < 0 || Slot >= GFSlotCount)
        return false;
    const bool hasPicture = !FNewFiles[Slot].isEmpty() || (FGraphicFont && FGraphicFont->CharInfo(Slot));
    if (hasPicture && Ask) {
        TExtDialog dlg(this);
        dlg.Title = QStringLiteral("Warnung!");
        dlg.DialogType = mtWarning;
        dlg.Info = {QStringLiteral("Für das Zeichen \"%1\" gibt es bereits eine Grafik!").arg(GFSlotChar(Slot)), QString(),
                    QStringLiteral("Soll die vorhandene Grafik ersetzt werden?")};
        dlg.SetBtnSystem({mbYes, mbNo});
        if (dlg.Execute() != mrYes)
            return false;
    }
    FNewFiles[Slot] = file->data(Qt::UserRole).toString();
    ShowSlot(Slot);
    FChanged = true;
    BtnOK->setEnabled(true);
    return true;
}

void TDlgGraphicsFontChars::TakeNewInfos()
{
    for (int32_t i = 0; i < GFSlotCount; ++i) {
        if (FNewFiles[i].isEmpty())
            continue;
        auto info = std::make_unique<TGFCharInfo>();
        try {
            info->SetFilename(FNewFiles[i]);
        } catch (const Exception&) {
            continue; // the file went away: the slot keeps what it had
        }
        info->SetChanged(true);
        FGraphicFont->SetCharInfo(i, std::move(info));
    }
}

void TDlgGraphicsFontChars::keyPressEvent(QKeyEvent* Event)
{
    const QString text = Event->text();
    if (text.size() == 1 && LVFiles->currentItem()) {
        const int32_t slot = GFCharSlot(text[0]);
        if (slot >= 0) {
            AssignSelected(slot);
            return;
        }
    }
    QDialog::keyPressEvent(Event);
}

void TDlgGraphicsFontChars::reject()
{
    if (FChanged) {
        TExtDialog dlg(this);
        dlg.Title = QStringLiteral("Verwerfen?");
        dlg.DialogType = mtConfirmation;
        dlg.Info = {QStringLiteral("Wollen Sie alle Änderungen wirklich verwerfen?")};
        dlg.SetBtnSystem({mbYes, mbNo});
        if (dlg.Execute() != mrYes)
            return;
    }
    QDialog::reject();
}
