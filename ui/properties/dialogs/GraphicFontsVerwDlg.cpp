/*
 * Lets the user manage the picture fonts of the shared pool and choose a substitute for a font
 * that was not found. In the management dialog FillList rebuilds the list from the pool, Selected
 * derives the current font, the edit button and the preview from the list's selection, and the two
 * button handlers open the font editor. List and combo box entries carry the address of a pool
 * font as a number and own nothing, so they must be refilled when the pool's fonts change. Address
 * 0 stands for no font.
 */
#include "ui/properties/dialogs/GraphicFontsVerwDlg.h"

#include "drawing/graphics/MyGraphics.h"
#include "foundation/settings/Basics.h"
#include "platform/vcl/SwitchedOff.h"
#include "text/controls/FormatLabel.h"
#include "text/controls/TextBox.h"
#include "text/graphicfonts/GraphicFonts.h"
#include "ui/controls/DataComboBox.h"
#include "ui/controls/buttons/ImageButtons.h"
#include "ui/properties/dialogs/GraphicFontsDlg.h"
#include "ui/properties/frames/FraObjGrafikText.h"
#include "ui/controls/KeptWindow.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

// Draws a list entry of a font: its first picture and its name.
class TFontItemDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The number in UserRole is turned back into the font's address. An entry without that data
    // yields 0 and is drawn as wrapped text instead of as a font.
    void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override
    {
        const auto* font = reinterpret_cast<const TGraphicFont*>(Index.data(Qt::UserRole).value<quintptr>());
        if (!font) {
            // The entry that says why the list is empty.
            Painter->save();
            Painter->setPen(Option.palette.color(QPalette::Text));
            Painter->drawText(Option.rect.adjusted(6, 4, -6, -4), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap,
                              Index.data(Qt::DisplayRole).toString());
            Painter->restore();
            return;
        }
        DrawGraphicFontItem(Painter, Option.rect, font, Option.state.testFlag(QStyle::State_Selected));
    }
    QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const override
    {
        if (Index.data(Qt::UserRole).value<quintptr>() == 0)
            return QSize(200, 3 * Option.fontMetrics.lineSpacing() + 8);
        return QSize(200, 40);
    }
};

// The preview grid of the selected font.
class TFontPreview : public QWidget {
public:
    explicit TFontPreview(QWidget* Parent, const TGraphicFont* const& Font) : QWidget(Parent), FFont(Font)
    {
        DimWhenSwitchedOff(this);
    }
    // What the pane says while it shows no font.
    void SetEmptyText(const QString& Value)
    {
        FEmptyText = Value;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // Without a font the hint is written in the window's colours, so the pane does not look
        // like an empty white sheet.
        if (!FFont) {
            p.fillRect(rect(), palette().color(QPalette::Window));
            p.setPen(palette().color(QPalette::WindowText));
            p.drawText(rect().adjusted(12, 12, -12, -12), Qt::AlignCenter | Qt::TextWordWrap, FEmptyText);
            return;
        }
        // The characters get a white ground whatever the colour scheme, and DrawChars is given the
        // full area of the widget.
        p.fillRect(rect(), Qt::white);
        TGPGraphics g(&p);
        FFont->DrawChars(&g, TGPRectF{0, 0, float(width()), float(height())});
    }

private:
    const TGraphicFont* const& FFont;
    QString FEmptyText;
};

} // namespace

TDlgGraphicsFontVerw::TDlgGraphicsFontVerw(QWidget* Parent) : QDialog(Parent)
{
    setObjectName(QStringLiteral("DlgGraphicsFontVerw"));
    setWindowTitle(QStringLiteral("Verwaltung der Grafikschriften:"));
    setProperty("HelpContext", 103);
    auto* h = new QHBoxLayout(this);
    auto* links = new QVBoxLayout;
    auto* label = new QLabel(QStringLiteral("Verfügbare Grafikschriften:"), this);
    links->addWidget(label);
    LBSchriften = new QListWidget(this);
    // An item view does not take ownership of its delegate; the list as parent makes sure it is
    // deleted.
    LBSchriften->setItemDelegate(new TFontItemDelegate(LBSchriften));
    LBSchriften->setAccessibleName(QStringLiteral("Verfügbare Grafikschriften"));
    label->setBuddy(LBSchriften);
    links->addWidget(LBSchriften, 1);
    auto* buttons = new QHBoxLayout;
    BtnNeu = new TImgButton(this);
    BtnNeu->SetCaption(QStringLiteral("&Hinzufügen"));
    BtnAendern = new TImgButton(this);
    BtnAendern->SetCaption(QStringLiteral("&Bearbeiten"));
    BtnSchliessen = new TImgButton(this);
    BtnSchliessen->SetCaption(QStringLiteral("&Schließen"));
    buttons->addWidget(BtnNeu);
    buttons->addWidget(BtnAendern);
    buttons->addStretch(1);
    buttons->addWidget(BtnSchliessen);
    links->addLayout(buttons);
    h->addLayout(links, 1);
    auto* gruppe = new QGroupBox(QStringLiteral("Ausgewählte Schrift:"), this);
    auto* gv = new QVBoxLayout(gruppe);
    PBSchrift = new TFontPreview(gruppe, FGraphicFont);
    PBSchrift->setMinimumSize(440, 360);
    gv->addWidget(PBSchrift);
    h->addWidget(gruppe, 1);

    // Selected uses BtnAendern and PBSchrift, so both have to exist before FillList calls it at
    // the end of this constructor.
    connect(LBSchriften, &QListWidget::itemSelectionChanged, this, [this] { Selected(); });
    BtnNeu->OnClick = [this](TObject*) { BtnNeuClick(); };
    BtnAendern->OnClick = [this](TObject*) { BtnAendernClick(); };
    BtnSchliessen->OnClick = [this](TObject*) { reject(); };
    resize(852, 432);
    FillList(); // nothing chosen yet: nothing to edit
}

TDlgGraphicsFontVerw* TDlgGraphicsFontVerw::Instance()
{
    // The QPointer becomes null by itself when the dialog is deleted along with its parent, the
    // main form, so no stale address is left here.
    static QPointer<TDlgGraphicsFontVerw> dlg;
    return KeptWindow(dlg, [] { return new TDlgGraphicsFontVerw(MainForm()); });
}

// The window is kept between calls, so the list is filled again each time to show the pool as it
// is now. The earlier selection is lost by this.
void TDlgGraphicsFontVerw::Execute()
{
    TDlgGraphicsFontVerw* dlg = Instance();
    dlg->FillList();
    dlg->exec();
}

void TDlgGraphicsFontVerw::FillList()
{
    // Clearing and filling would otherwise report selection changes in the middle of the rebuild.
    // With the signals off, Selected has to be called by hand at the end, or FGraphicFont would
    // still point to the font chosen before.
    LBSchriften->blockSignals(true);
    LBSchriften->clear();
    TGraphicsFontsPool& pool = GraphicFontsPool();
    for (int32_t i = 0; i < pool.Count(); ++i) {
        auto* item = new QListWidgetItem(pool.Font(i)->Filename());
        item->setData(Qt::UserRole, QVariant::fromValue(quintptr(pool.Font(i))));
        LBSchriften->addItem(item);
    }
    if (pool.Count() == 0) {
        // An entry that cannot be chosen says why the list is empty.
        auto* item = new QListWidgetItem(
            QStringLiteral("Keine Grafikschrift vorhanden: Mit \"Hinzufügen\" legen Sie eine neue an."));
        // Leaving out ItemIsSelectable keeps the notice out of selectedItems, so Selected cannot
        // take it for a font. It carries no UserRole data, which is how the delegate recognises
        // it.
        item->setFlags(Qt::ItemIsEnabled);
        LBSchriften->addItem(item);
    }
    LBSchriften->setCurrentRow(-1);
    LBSchriften->blockSignals(false);
    Selected();
}

// Compares addresses, not names. If the font is not in the list, the selection stays as it was.
void TDlgGraphicsFontVerw::SelectFont(TGraphicFont* Font)
{
    for (int32_t i = 0; i < LBSchriften->count(); ++i)
        if (LBSchriften->item(i)->data(Qt::UserRole).value<quintptr>() == quintptr(Font))
            LBSchriften->setCurrentRow(i);
    Selected();
}

void TDlgGraphicsFontVerw::Selected()
{
    const QList<QListWidgetItem*> items = LBSchriften->selectedItems();
    // The list's selection is the only source for this pointer; with nothing selected it is null,
    // and the edit button is switched off below.
    FGraphicFont = items.isEmpty() ? nullptr : reinterpret_cast<TGraphicFont*>(items.first()->data(Qt::UserRole).value<quintptr>());
    BtnAendern->setEnabled(FGraphicFont != nullptr);
    // The cast holds because the constructor puts a TFontPreview into PBSchrift, a class known
    // only in this file. The hint depends on whether there is a font to choose at all.
    static_cast<TFontPreview*>(PBSchrift)
        ->SetEmptyText(GraphicFontsPool().Count() > 0
                           ? QStringLiteral("Keine Grafikschrift ausgewählt: Wählen Sie links eine aus, um ihre "
                                            "Zeichen hier zu sehen.")
                           : QStringLiteral("Keine Grafikschrift vorhanden: Mit \"Hinzufügen\" legen Sie eine neue "
                                            "an, ihre Zeichen zeigt dann dieses Feld."));
    PBSchrift->update();
}

// The new font belongs to this method until the editor is confirmed; on cancel it is deleted here
// and the pool never sees it.
void TDlgGraphicsFontVerw::BtnNeuClick()
{
    auto font = std::make_unique<TGraphicFont>();
    if (!TDlgGraphicFonts::Execute(font.get()))
        return;
    // The pool takes over ownership, so from here on the font is reached only through the returned
    // pointer. The list must be rebuilt before SelectFont, which searches its entries.
    TGraphicFont* neu = GraphicFontsPool().AddNewFont(std::move(font));
    FillList();
    SelectFont(neu);
}

void TDlgGraphicsFontVerw::BtnAendernClick()
{
    // The pool's font is edited in place and keeps its address, and the editor asks for a name
    // only if there is none yet. So the list entry stays valid and only the preview needs
    // repainting.
    if (FGraphicFont && TDlgGraphicFonts::Execute(FGraphicFont))
        PBSchrift->update();
}

// Shows the missing font's name and the text that uses it, and offers the pool's fonts as a
// substitute.
TDlgGraphicFont::TDlgGraphicFont(QWidget* Parent, const QString& FontName, const QString& Text) : QDialog(Parent)
{
    setObjectName(QStringLiteral("DlgGraphicFont"));
    setWindowTitle(QStringLiteral("Grafikschrift nicht gefunden!"));
    auto* v = new QVBoxLayout(this);
    auto* name = new TFormatLabel(this);
    name->SetFormat(QStringLiteral("Die Grafikschrift \"%s\" konnte auf diesem Rechner nicht gefunden werden!"));
    name->Values({FontName});
    name->setWordWrap(true);
    v->addWidget(name);
    v->addWidget(new QLabel(QStringLiteral("Diese Grafikschrift wird bei dem Grafiktext\nmit dem folgenden Text verwendet:"), this));
    auto* text = new TTextBox(this);
    text->SetText(Text);
    text->setMinimumHeight(41);
    text->setMaximumHeight(80);
    v->addWidget(text);
    v->addWidget(new QLabel(QStringLiteral("Wählen Sie die Grafikschrift aus, die alternativ\nverwendet werden soll:"), this));
    CBSchrift = new TDataComboBox(this);
    CBSchrift->SetStyle(csOwnerDrawFixed);
    CBSchrift->SetItemHeight(40);
    CBSchrift->setMinimumHeight(44);
    TGraphicsFontsPool& pool = GraphicFontsPool();
    for (int32_t i = 0; i < pool.Count(); ++i)
        CBSchrift->AddData(pool.Font(i)->Filename(), reinterpret_cast<intptr_t>(pool.Font(i)));
    // The first font is preselected, so an answer exists even if the user just confirms.
    if (CBSchrift->count() > 0)
        CBSchrift->setCurrentIndex(0);
    CBSchrift->OnDrawItem = [this](TObject*, int32_t index, const TRect& r, TOwnerDrawState state, QPainter* canvas) {
        // The right and bottom of a TRect lie just outside it, while a QRect made from two points
        // includes both. Hence the minus 1: Left 0 and Right 200 become columns 0 to 199, 200
        // pixels wide.
        DrawGraphicFontItem(canvas, QRect(QPoint(r.Left, r.Top), QPoint(r.Right - 1, r.Bottom - 1)),
                            reinterpret_cast<const TGraphicFont*>(CBSchrift->Data(index)), state.testFlag(odSelected));
    };
    v->addWidget(CBSchrift);
    auto* ok = new TImgButton(this);
    ok->SetCaption(QStringLiteral("OK"));
    ok->SetDefault(true);
    ok->OnClick = [this](TObject*) { accept(); };
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(ok);
    v->addLayout(row);
    resize(326, 292);
}

TGraphicFont* TDlgGraphicFont::Chosen() const
{
    // Null when the pool had no fonts to offer, so callers must be ready for no substitute.
    // Otherwise the pointer still belongs to the pool.
    return CBSchrift->count() > 0 ? reinterpret_cast<TGraphicFont*>(CBSchrift->SelectedData()) : nullptr;
}

TGraphicFont* TDlgGraphicFont::Execute(const QString& FontName, const QString& Text)
{
    QApplication::beep();
    TDlgGraphicFont dlg(QApplication::activeWindow(), FontName, Text);
    // The result of exec is not looked at: closing the dialog without OK also returns the font
    // shown in the combo box.
    dlg.exec();
    return dlg.Chosen();
}
