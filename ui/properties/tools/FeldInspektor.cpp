/*
 * Builds a dockable panel with two tabs, a tree of the page's fields grouped by kind and a list of
 * layer rows with buttons that add, rename, copy, move and delete layers. Document and undo code
 * reach the panel through global hooks installed while it lives, and clicks in the tree go out
 * through OnSelectField. FShownLayers is the layer set now on display, and Sync compares it with
 * AktLayers to choose between rebuilding everything and patching what differs. Each field in the
 * tree points back to its node, so those pointers must be cleared before nodes are destroyed. The
 * button handlers call Sync first, so they work on the current set.
 */
#include "ui/properties/tools/FeldInspektor.h"

#include "document/fields/Felder.h"
#include "document/layout/Layer.h"
#include "document/layout/Layers.h"
#include "foundation/settings/Zentral.h"
#include "ui/controls/ExtDialog.h"
#include "ui/controls/buttons/CommandImages.h"
#include "ui/properties/tools/MyDockTree.h"
#include "workspace/dialogs/LayerFrame.h"
#include "workspace/edit/EditStuff.h"
#include "workspace/undo/UndoRedoStuff.h"

#include <QDockWidget>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHelpEvent>
#include <QIconEngine>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>

// Set at the end of the panel's constructor and cleared by its destructor only while it still
// points to that panel, so a newer panel keeps its entry.
TFrmFeldInspektor* FeldInspektor = nullptr;

// ---------------------------------------------------------------- nodes and the tree

TTreeNode::TTreeNode(TFeldType FeldType, int32_t SortKey) : FFeldType(FeldType), FSortKey(SortKey)
{
    // Group headings can be neither selected nor edited, so Qt's own click handling, which they
    // still receive, cannot put them in the selection.
    setFlags(Qt::ItemIsEnabled);
}

// Feld must not be null, because its kind is read at once.
TTreeNode::TTreeNode(TFeldBasis* Feld) : FFeld(Feld), FFeldType(Feld->FeldType())
{
    setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
}

namespace {

// The cast is unchecked and relies on the tree holding nothing but TTreeNode items, which
// GetTypeNode and AddFeldNode ensure. A null item stays null, so callers can pass the result of
// itemAt straight in.
TTreeNode* NodeOf(QTreeWidgetItem* Item) { return static_cast<TTreeNode*>(Item); }

// A kind's picture is the one of the command that draws its fields; empty for kinds without one.
QString KindCommand(TFeldType Type)
{
    static const std::map<TFeldType, const char*> commands{
        {ftText, "AcFelderText"},          {ftVarText, "AcFelderVarText"},
        {ftSammel, "AcFelderSammel"},      {ftTabelle, "AcFelderTabelle"},
        {ftStrichCode, "AcFelderStrichcode"}, {ft2DBarcode, "AcFelder2DBarcode"},
        {ftBild, "AcFelderBild"},          {ftGrafik, "AcFelderGrafik"},
        {ftGrafikText, "AcFelderGrafikText"}, {ftMengenText, "AcFelderMengenText"},
        {ftForm, "AcFelderForm"},          {ftShape, "AcFelderShape"},
        {ftDynRahmen, "AcFelderRahmen"},   {ftFlaeche, "AcFelderFlaeche"},
        {ftLinie, "AcFelderLinie"},        {ftObjekt, "AcFelderObjekt"},
        {ftCLP_GHS, "AcFelderCLPGHS"},     {ftNWKTabelle, "AcFelderNWKTabelle"},
        {ftNWKTonnen, "AcFelderNWKTonnen"}, {ftPassepartout, "AcFelderPassepartout"}};
    const auto command = commands.find(Type);
    return command == commands.end() ? QString() : QString::fromLatin1(command->second);
}

// Nodes of fields off the active layer are drawn grey.
class TInspektorDelegate : public QStyledItemDelegate {
public:
    // The tree is also the parent, so Qt deletes the delegate together with it.
    TInspektorDelegate(TInspektorTree* Tree) : QStyledItemDelegate(Tree), FTree(Tree) {}

protected:
    void initStyleOption(QStyleOptionViewItem* Option, const QModelIndex& Index) const override
    {
        // The base call fills the option, palette included, so the grey has to be set after it.
        QStyledItemDelegate::initStyleOption(Option, Index);
        if (TFrmFeldInspektor::IsGrey(NodeOf(FTree->itemFromIndex(Index))))
            Option->palette.setColor(QPalette::Text, QColor(128, 128, 128));
    }

private:
    TInspektorTree* FTree;
};

// Level 0 is a kind's heading and level 1 a field. Empty space gives no item and counts as not
// being a field, so Qt keeps handling clicks there.
bool OnFieldNode(QTreeWidget* Tree, const QPoint& Pos)
{
    const TTreeNode* node = NodeOf(Tree->itemAt(Pos));
    return node && node->Level() == 1;
}

} // namespace

TInspektorTree::TInspektorTree(QWidget* Parent) : QTreeWidget(Parent)
{
    setObjectName(QStringLiteral("TVFelder"));
    setAccessibleName(QStringLiteral("Objekte der Seite"));
    setHeaderHidden(true);
    setColumnCount(1);
    // Several nodes must be able to stay selected at once, since SelectNode adds to the selection
    // when Only is false.
    setSelectionMode(QAbstractItemView::MultiSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setIconSize(QSize(16, 16));
    // Without tracking, move events arrive only while a button is held, and the cursor could not
    // change on mere hovering.
    setMouseTracking(true);
    setItemDelegate(new TInspektorDelegate(this));
}

void TInspektorTree::mousePressEvent(QMouseEvent* Event)
{
    // The callback runs for headings and empty space as well; the handlers behind it sort those
    // out by level.
    if (OnMouseDown)
        OnMouseDown(Event);
    // The selection of field nodes follows the workspace, never Qt's own click handling.
    if (!OnFieldNode(this, Event->position().toPoint()))
        QTreeWidget::mousePressEvent(Event);
}

void TInspektorTree::mouseReleaseEvent(QMouseEvent* Event)
{
    if (OnMouseUp)
        OnMouseUp(Event);
    // The position is looked up after the callback, so the tree as the callback left it decides
    // whether Qt sees the event.
    if (!OnFieldNode(this, Event->position().toPoint()))
        QTreeWidget::mouseReleaseEvent(Event);
}

void TInspektorTree::mouseDoubleClickEvent(QMouseEvent* Event)
{
    // A double click on a field is kept from Qt altogether, while one on a heading still folds or
    // unfolds the group.
    if (OnFieldNode(this, Event->position().toPoint())) {
        if (OnDblClick)
            OnDblClick(Event);
    } else {
        QTreeWidget::mouseDoubleClickEvent(Event);
    }
}

void TInspektorTree::mouseMoveEvent(QMouseEvent* Event)
{
    if (OnMouseMove)
        OnMouseMove(Event);
    if (!OnFieldNode(this, Event->position().toPoint()))
        QTreeWidget::mouseMoveEvent(Event);
}

bool TInspektorTree::viewportEvent(QEvent* Event)
{
    // The tip text is worked out on demand rather than stored in each node, so it cannot go stale
    // when a field changes. Returning true keeps Qt from showing a tip of its own.
    if (Event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(Event);
        if (const TTreeNode* node = NodeOf(itemAt(help->pos())))
            QToolTip::showText(help->globalPos(), TFrmFeldInspektor::NodeHint(node), viewport());
        else
            QToolTip::hideText();
        return true;
    }
    return QTreeWidget::viewportEvent(Event);
}

// ---------------------------------------------------------------- the window

namespace {

// A screen reader hears each row's layer and which of them is the active one.
void NameRow(TFraLayer* Row)
{
    const QString name = QStringLiteral("Ebene ") + Row->TxtName->text();
    const QString description = Row->Active() ? QStringLiteral("aktive Ebene") : QString();
    // Each setter notifies assistive tools even if the text is the same. SyncRows comes through
    // here on every pass, so unchanged texts are skipped.
    if (Row->TxtName->accessibleName() != name)
        Row->TxtName->setAccessibleName(name);
    if (Row->TxtName->accessibleDescription() != description)
        Row->TxtName->setAccessibleDescription(description);
}

QToolButton* LayerButton(QWidget* Parent, const char* Name, const QString& Glyph, const QString& Hint)
{
    auto* b = new QToolButton(Parent);
    // The object name doubles as the command name under which the picture is looked up below, so
    // renaming a button also changes its icon.
    b->setObjectName(QString::fromLatin1(Name));
    // The symbol stands in where the themes lack the picture.
    b->setText(Glyph);
    b->setIcon(CommandIcon(b->objectName()));
    b->setIconSize(QSize(16, 16));
    b->setToolTip(Hint);
    // Some hints hold a line break for the tooltip; the spoken name gets a space instead, so
    // "Ebene eins höher\nverschieben" is read as one phrase.
    b->setAccessibleName(QString(Hint).replace(u'\n', u' '));
    b->setAutoRaise(true);
    b->setMinimumSize(26, 26);
    return b;
}

} // namespace

TFrmFeldInspektor::TFrmFeldInspektor(QWidget* Parent) : QWidget(Parent)
{
    setObjectName(QStringLiteral("FrmFeldInspektor"));
    setMinimumWidth(235);
    auto* haupt = new QVBoxLayout(this);
    haupt->setContentsMargins(0, 0, 0, 0);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    haupt->addWidget(PageControl1);

    TSFeldInspektor = new QWidget(PageControl1);
    auto* baum = new QVBoxLayout(TSFeldInspektor);
    baum->setContentsMargins(0, 0, 0, 0);
    TVFelder = new TInspektorTree(TSFeldInspektor);
    baum->addWidget(TVFelder);
    PageControl1->addTab(TSFeldInspektor, QStringLiteral("Objektübersicht"));

    TSEbenen = new QWidget(PageControl1);
    auto* ebenen = new QVBoxLayout(TSEbenen);
    ebenen->setContentsMargins(0, 0, 0, 0);
    SBEbenen = new QScrollArea(TSEbenen);
    SBEbenen->setObjectName(QStringLiteral("SBEbenen"));
    SBEbenen->setWidgetResizable(true);
    SBEbenen->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FRowHost = new QWidget(SBEbenen);
    FRowLayout = new QVBoxLayout(FRowHost);
    FRowLayout->setContentsMargins(0, 0, 0, 0);
    FRowLayout->setSpacing(2);
    // The stretch stays the last item and pushes the rows to the top. ShowLayers relies on it when
    // it inserts rows at count() - 1.
    FRowLayout->addStretch();
    SBEbenen->setWidget(FRowHost);
    ebenen->addWidget(SBEbenen, 1);
    PnEbenenBtns = new QWidget(TSEbenen);
    PnEbenenBtns->setObjectName(QStringLiteral("PnEbenenBtns"));
    auto* knoepfe = new QHBoxLayout(PnEbenenBtns);
    knoepfe->setContentsMargins(2, 2, 2, 2);
    BtnLayerNew = LayerButton(PnEbenenBtns, "BtnLayerNew", QStringLiteral("+"), QStringLiteral("Neue Ebene hinzufügen"));
    BtnLayerEdit = LayerButton(PnEbenenBtns, "BtnLayerEdit", QStringLiteral("✎"), QStringLiteral("Name der Ebene ändern"));
    BtnLayerDup = LayerButton(PnEbenenBtns, "BtnLayerDup", QStringLiteral("⧉"), QStringLiteral("Ebene duplizieren"));
    BtnLayerUp = LayerButton(PnEbenenBtns, "BtnLayerUp", QStringLiteral("↑"), QStringLiteral("Ebene eins höher\nverschieben"));
    BtnLayerDown =
        LayerButton(PnEbenenBtns, "BtnLayerDown", QStringLiteral("↓"), QStringLiteral("Ebene eins tiefer\nverschieben"));
    BtnLayerTop = LayerButton(PnEbenenBtns, "BtnLayerTop", QStringLiteral("⤒"), QStringLiteral("Ebene ganz nach\noben verschieben"));
    BtnLayerBottom =
        LayerButton(PnEbenenBtns, "BtnLayerBottom", QStringLiteral("⤓"), QStringLiteral("Ebene ganz nach\nunten verschieben"));
    BtnLayerDel = LayerButton(PnEbenenBtns, "BtnLayerDel", QStringLiteral("✕"), QStringLiteral("Ebene löschen"));
    for (QToolButton* b :
         {BtnLayerNew, BtnLayerEdit, BtnLayerDup, BtnLayerUp, BtnLayerDown, BtnLayerTop, BtnLayerBottom, BtnLayerDel})
        knoepfe->addWidget(b);
    knoepfe->addStretch();
    ebenen->addWidget(PnEbenenBtns);
    PageControl1->addTab(TSEbenen, QStringLiteral("Ebenen"));

    // Asked by BtnLayerEditClick when a name is taken: OK leads back to the input, anything else
    // gives up the renaming.
    DlgDoppelterName = std::make_unique<TExtDialog>(this);
    DlgDoppelterName->Title = QStringLiteral("Doppelter Name!");
    DlgDoppelterName->DialogType = mtWarning;
    DlgDoppelterName->Info = {QStringLiteral("Es gibt bereits eine andere Ebene"), QStringLiteral("mit dem Namen \"%s\"."),
                              QString(), QStringLiteral("Die Ebenennamen müssen eindeutig sein."),
                              QStringLiteral("Geben Sie einen anderen Namen ein.")};
    DlgDoppelterName->SetBtnSystem({mbOK, mbCancel});

    connect(BtnLayerNew, &QToolButton::clicked, this, [this] { BtnLayerNewClick(); });
    connect(BtnLayerEdit, &QToolButton::clicked, this, [this] { BtnLayerEditClick(); });
    connect(BtnLayerDup, &QToolButton::clicked, this, [this] { BtnLayerDupClick(); });
    connect(BtnLayerUp, &QToolButton::clicked, this, [this] { BtnLayerUpClick(); });
    connect(BtnLayerDown, &QToolButton::clicked, this, [this] { BtnLayerDownClick(); });
    connect(BtnLayerTop, &QToolButton::clicked, this, [this] { BtnLayerTopClick(); });
    connect(BtnLayerBottom, &QToolButton::clicked, this, [this] { BtnLayerBottomClick(); });
    connect(BtnLayerDel, &QToolButton::clicked, this, [this] { BtnLayerDelClick(); });
    // Connected only after both tabs exist, so adding them does not call ShowPage.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int Index) { ShowPage(Index); });

    // The modifiers are taken at the press and used at the release, so letting go of Ctrl in
    // between does not change what the click means.
    TVFelder->OnMouseDown = [this](QMouseEvent* e) {
        FMouseShift = e->modifiers();
        FMouseDouble = false;
    };
    // Qt sends press, release, double click, release. The first release selects as a single click,
    // and the flag set here makes TreeMouseUp ignore the second one.
    TVFelder->OnDblClick = [this](QMouseEvent* e) {
        FMouseDouble = true;
        TreeDblClick(NodeOf(TVFelder->itemAt(e->position().toPoint())));
    };
    TVFelder->OnMouseUp = [this](QMouseEvent* e) {
        if (e->button() != Qt::LeftButton)
            return;
        // Read and reset before the call, so the flag covers just the one release that follows a
        // double click.
        const bool doppel = FMouseDouble;
        FMouseDouble = false;
        TreeMouseUp(NodeOf(TVFelder->itemAt(e->position().toPoint())), FMouseShift, doppel);
    };
    TVFelder->OnMouseMove = [this](QMouseEvent* e) {
        const Qt::CursorShape form = TreeCursor(NodeOf(TVFelder->itemAt(e->position().toPoint())), e->modifiers());
        TVFelder->viewport()->setCursor(form);
    };

    PageControl1->setCurrentWidget(TSEbenen);
    // Called directly so that the window title is right even if the tab change above signalled
    // nothing.
    ShowPage(PageControl1->currentIndex());
    FeldInspektor = this;
    // The hooks reach into the tree and the rows, so they go in only after the widgets are built.
    InstallHooks();
    CheckLayerBtns();
}

TFrmFeldInspektor::~TFrmFeldInspektor()
{
    // The hooks capture this panel and must go first, or tearing down the tree and rows could call
    // back into a half destroyed object. ClearAll then takes the node pointers out of the fields
    // before the tree dies.
    RemoveHooks();
    ClearAll();
    for (TFraLayer* row : FRows)
        delete row;
    FRows.clear();
    if (FeldInspektor == this)
        FeldInspektor = nullptr;
}

// The hooks are single global slots, so installing them replaces whatever was there; the last
// panel created is the one that gets the calls.
void TFrmFeldInspektor::InstallHooks()
{
    GetTypeNodeHook = [this](TFeldType Type, const TTypeNodeInfo& Info) { return GetTypeNode(Type, Info); };
    FeldHooks.UpdateInspektorNode = [this](TFeldBasis* Feld) { UpdateNode(Feld); };
    FeldHooks.RemoveInspektorNode = [this](TFeldBasis* Feld) { RemoveNode(Feld); };
    FeldHooks.SelectNode = [this](TFeldBasis* Feld, bool Selected, bool Only) { SelectNode(Feld, Selected, Only); };
    UndoHooks.AddLayer = [this](TLayer* NewLayer, TLayer* FieldsFromLayer) { AddLayer(NewLayer, FieldsFromLayer); };
    UndoHooks.DeleteLayer = [this](TLayer* DelLayer, TLayer* NewAktLayer) { DeleteLayer(DelLayer, NewAktLayer); };
    // The field list is recorded along with the refill, so the next SyncRows finds it equal and
    // does not fill the box a second time.
    UndoHooks.FillListBox = [this](TLayer* Layer) {
        if (TFraLayer* row = Row(Layer)) {
            row->FillListBox();
            FRowFelder[row] = Layer->Felder();
        }
        Sync();
    };
    // A layer or set freed behind the overview's back (a new or reopened layout, a reread page) takes
    // its row along at once; the next Sync builds the rows anew.
    LayerFreedHook = [this](TLayer* Layer) { DropRow(Layer); };
    // Letting go of the pointer at once keeps later calls off a freed set. It also means that a
    // new set allocated at the same address is not mistaken for the old one.
    LayersFreedHook = [this](TLayers* Layers) {
        if (Layers == FShownLayers) {
            FShownLayers = nullptr;
            SyncLater();
        }
    };
    // Carries a changed name and both flags into the row; a layer without a row still leads to a
    // repaint.
    UndoHooks.LayerRowChanged = [this](TLayer* Layer) {
        if (TFraLayer* row = Row(Layer)) {
            row->TxtName->setText(Layer->Name());
            NameRow(row);
            row->SetSichtbar(Layer->Sichtbar());
            row->SetDruckbar(Layer->Druckbar());
        }
        Invalidate();
    };
}

void TFrmFeldInspektor::RemoveHooks()
{
    GetTypeNodeHook = nullptr;
    FeldHooks.UpdateInspektorNode = nullptr;
    FeldHooks.RemoveInspektorNode = nullptr;
    FeldHooks.SelectNode = nullptr;
    UndoHooks.AddLayer = nullptr;
    UndoHooks.DeleteLayer = nullptr;
    UndoHooks.FillListBox = nullptr;
    UndoHooks.LayerRowChanged = nullptr;
    LayerFreedHook = nullptr;
    LayersFreedHook = nullptr;
}

// Takes a single row out when its layer is freed. The layer pointer serves only to find the row,
// and a layer not shown here changes nothing.
void TFrmFeldInspektor::DropRow(TLayer* Layer)
{
    TFraLayer* row = Row(Layer);
    if (!row)
        return;
    // The row outlives this call until the event loop deletes it, so it must give up its layer
    // pointer now. Both containers drop it too, or SyncRows and Row would still find it.
    row->ForgetLayer();
    FRowFelder.erase(row);
    std::erase(FRows, row);
    // The row may be the sender of what freed its layer.
    row->hide();
    row->deleteLater();
    SyncLater();
}

void TFrmFeldInspektor::SyncLater()
{
    // Once the loop turns, whatever replaced the layers is in place.
    if (FSyncPending)
        return;
    // Many requests become one pass: if a set with five layers is freed, five rows drop but Sync
    // runs once.
    FSyncPending = true;
    // With this panel as the context object, Qt discards the call if the panel is destroyed first.
    QTimer::singleShot(0, this, [this] {
        // Reset before Sync, so a request raised during the pass schedules another one instead of
        // being swallowed.
        FSyncPending = false;
        Sync();
    });
}

void TFrmFeldInspektor::DockToMain(QDockWidget* DockPanel)
{
    // Set before anything else, as ShowPage passes later tab titles on to this dock. The title so
    // far comes from the ShowPage call in the constructor and is copied below.
    FDockPanel = DockPanel;
    InstallMyDockTree(DockPanel, [this](bool Floating) { FOldFloating = Floating; });
    DockPanel->setWidget(this);
    DockPanel->setFloating(false);
    DockPanel->setWindowTitle(windowTitle());
    DockPanel->show();
    show();
}

void TFrmFeldInspektor::ShowPage(int32_t Index)
{
    // The window is titled after the visible tab; until DockToMain has run there is no dock to
    // tell.
    setWindowTitle(PageControl1->tabText(Index));
    if (FDockPanel)
        FDockPanel->setWindowTitle(windowTitle());
}

void TFrmFeldInspektor::changeEvent(QEvent* Event)
{
    QWidget::changeEvent(Event);
    if (Event->type() == QEvent::EnabledChange) {
        // The button bar follows the panel's state. On enabling, the single buttons are worked out
        // again, since the active layer or the number of layers may have changed meanwhile.
        PnEbenenBtns->setEnabled(isEnabled());
        if (isEnabled())
            CheckLayerBtns();
    }
}

void TFrmFeldInspektor::Invalidate()
{
    // OnRepaint, when set, takes the place of the preview hook; the two never both run.
    if (OnRepaint)
        OnRepaint();
    else if (FPreview && InvalidatePreviewHook)
        InvalidatePreviewHook(FPreview);
}

// Gives 0 while no layer set is shown.
int32_t TFrmFeldInspektor::SeitenID() const { return FShownLayers ? FShownLayers->SeitenID() : 0; }

namespace {
// A field's picture in the tree: its kind's picture, and the tick while it is selected; both drawn anew at
// every paint, at the pixel ratio of the screen and in the palette of that moment.
class TSelectedIconEngine : public QIconEngine {
public:
    TSelectedIconEngine(QIcon Normal, QIcon Selected) : FNormal(std::move(Normal)), FSelected(std::move(Selected)) {}

    QPixmap pixmap(const QSize& Size, QIcon::Mode Mode, QIcon::State State) override
    {
        // Only the choice of icon depends on Selected. The chosen icon is then asked for its
        // Normal picture, since Qt would otherwise tint the tick with the highlight colour.
        const QIcon& icon = Mode == QIcon::Selected ? FSelected : FNormal;
        // Size is already in device pixels here, hence the fixed ratio of 1.0; paint does the
        // scaling.
        QPixmap picture = icon.isNull() ? QPixmap() : icon.pixmap(Size, 1.0, Mode == QIcon::Selected ? QIcon::Normal : Mode, State);
        // A kind without a picture yields a transparent one of the full size, so paint always has
        // something valid to draw.
        if (picture.isNull()) {
            picture = QPixmap(Size);
            picture.fill(Qt::transparent);
        }
        return picture;
    }
    void paint(QPainter* Painter, const QRect& Rect, QIcon::Mode Mode, QIcon::State State) override
    {
        // A 16 by 16 rectangle at ratio 1.5 asks for 24 by 24 pixels. Marking the result with 1.5
        // makes it 16 by 16 logical units again, which fits the rectangle without blurring.
        const qreal scale = Painter->device() ? Painter->device()->devicePixelRatio() : 1.0;
        QPixmap picture = pixmap((QSizeF(Rect.size()) * scale).toSize(), Mode, State);
        picture.setDevicePixelRatio(scale);
        Painter->drawPixmap(Rect, picture);
    }
    // The requested size is confirmed as it is, so nodes with and without a picture reserve the
    // same room and their texts line up.
    QSize actualSize(const QSize& Size, QIcon::Mode, QIcon::State) override { return Size; }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        return {QSize(16, 16), QSize(24, 24), QSize(32, 32)};
    }
    QString key() const override { return QStringLiteral("TSelectedIconEngine"); }
    QIconEngine* clone() const override { return new TSelectedIconEngine(FNormal, FSelected); }

private:
    QIcon FNormal;
    QIcon FSelected;
};
} // namespace

// ---------------------------------------------------------------- tree

QIcon TFrmFeldInspektor::KindIcon(TFeldType FeldType)
{
    // An empty icon is cached like any other, so a kind without a picture is looked up only once.
    auto icon = FKindIcons.find(FeldType);
    if (icon == FKindIcons.end())
        icon = FKindIcons.emplace(FeldType, CommandIcon(KindCommand(FeldType))).first;
    return icon->second;
}

QIcon TFrmFeldInspektor::FieldIcon(TFeldType FeldType)
{
    // Shared by all fields of a kind. Caching does not freeze the look, because the engine picks
    // its picture at each paint. The QIcon built below owns the engine.
    auto icon = FFieldIcons.find(FeldType);
    if (icon != FFieldIcons.end())
        return icon->second;
    // The view draws a selected node's picture in the icon's Selected mode.
    // A kind without a picture shows none, not the selected one, while not selected.
    const QIcon both(new TSelectedIconEngine(KindIcon(FeldType), ThemeIcon(QStringLiteral("tagora-dialog-ok"))));
    return FFieldIcons.emplace(FeldType, both).first->second;
}

void TFrmFeldInspektor::ClearAll()
{
    // The nodes are about to be deleted, so each field must lose its pointer first; otherwise
    // AddFeldNode would take the dead node for a live one and return it. The fields must still be
    // alive here.
    for (int i = 0; i < TVFelder->topLevelItemCount(); ++i) {
        QTreeWidgetItem* gruppe = TVFelder->topLevelItem(i);
        for (int j = 0; j < gruppe->childCount(); ++j)
            if (TFeldBasis* feld = NodeOf(gruppe->child(j))->Data())
                feld->SetInspektorNode(nullptr);
    }
    TVFelder->clear();
    CheckLayerBtns();
}

void TFrmFeldInspektor::FillInspektorTree()
{
    // Painting stays off until the tree is complete, which avoids flicker and a repaint for each
    // node.
    TVFelder->setUpdatesEnabled(false);
    ClearAll();
    // Fields are added layer by layer from index 0 up, so within a kind they appear in that order.
    // Without a current set the tree just stays empty.
    if (TLayers* layers = AktLayers)
        for (int32_t i = 0; i < layers->Count(); ++i)
            for (TFeldBasis* feld : layers->GetLayer(i)->Felder())
                AddFeldNode(feld);
    TVFelder->expandAll();
    TVFelder->setUpdatesEnabled(true);
}

TTreeNode* TFrmFeldInspektor::GetTypeNode(TFeldType FeldType, const TTypeNodeInfo& Info)
{
    // The item count means that no place has been found yet, and the first heading with a larger
    // key fixes it. With keys 10, 30, 40 and a new 20 it goes from 3 to 1 and then stays. The loop
    // runs on because the wanted kind may still turn up further down. An equal key goes behind the
    // existing one.
    int insertAt = TVFelder->topLevelItemCount();
    for (int i = 0; i < TVFelder->topLevelItemCount(); ++i) {
        TTreeNode* node = NodeOf(TVFelder->topLevelItem(i));
        if (node->FeldType() == FeldType)
            return node;
        if (node->SortKey() > Info.SortKey && insertAt == TVFelder->topLevelItemCount())
            insertAt = i;
    }
    auto* node = new TTreeNode(FeldType, Info.SortKey);
    node->setText(0, QString::fromUtf8(Info.Caption));
    node->setIcon(0, KindIcon(FeldType));
    TVFelder->insertTopLevelItem(insertAt, node);
    // Expansion is kept by the view, so the node has to be in the tree before this call.
    node->setExpanded(true);
    return node;
}

TTreeNode* TFrmFeldInspektor::AddFeldNode(TFeldBasis* Feld)
{
    // Calling this again for a field that is already in the tree returns its present node and adds
    // nothing. Null comes back for a null field, without a field collection or without a heading.
    if (!Feld || Feld->InspektorNode())
        return Feld ? Feld->InspektorNode() : nullptr;
    // The heading is requested from the global field collection, because GetTypeNode here needs a
    // caption and sort key that this class does not hold.
    TFelder* felder = GlobalFelderHook ? GlobalFelderHook() : nullptr;
    TTreeNode* gruppe = felder ? felder->GetTypeNode(Feld->FeldType()) : nullptr;
    if (!gruppe)
        return nullptr;
    auto* node = new TTreeNode(Feld);
    node->setIcon(0, FieldIcon(Feld->FeldType()));
    gruppe->addChild(node);
    // Must come before UpdateNode, which finds the node through the field and would otherwise
    // leave it without a text.
    Feld->SetInspektorNode(node);
    UpdateNode(Feld);
    return node;
}

void TFrmFeldInspektor::UpdateNode(TFeldBasis* Feld)
{
    // A field without a node is passed over, and its layer's row is not told either. Otherwise the
    // row gets the call even when the tree's text was already right.
    if (TTreeNode* node = Feld ? Feld->InspektorNode() : nullptr) {
        const QString text = Feld->GetFeldName();
        if (node->text(0) != text)
            node->setText(0, text);
        // The layer's row names the field as the tree does.
        if (TFraLayer* row = Row(Feld->Layer()))
            row->UpdateFeldName(Feld);
    }
}

void TFrmFeldInspektor::RemoveNode(TFeldBasis* Feld)
{
    TTreeNode* node = Feld ? Feld->InspektorNode() : nullptr;
    if (!node)
        return;
    // The field lets go before the node is deleted, and the parent is read while the node still
    // exists. Deleting an item also removes it from the tree.
    Feld->SetInspektorNode(nullptr);
    QTreeWidgetItem* gruppe = node->parent();
    delete node;
    // A kind without fields leaves the tree.
    if (gruppe && gruppe->childCount() == 0)
        delete gruppe;
}

// Carries the workspace's selection into the tree. It does not call OnSelectField, so it cannot
// start a loop between the two.
void TFrmFeldInspektor::SelectNode(TFeldBasis* Feld, bool Selected, bool Only)
{
    TTreeNode* node = Feld ? Feld->InspektorNode() : nullptr;
    if (!node)
        return;
    // Clearing must come first, or it would take away the selection just made. With Only set and
    // Selected false, nothing stays selected.
    if (Only)
        TVFelder->clearSelection();
    node->setSelected(Selected);
    if (Selected)
        TVFelder->scrollToItem(node);
}

bool TFrmFeldInspektor::IsGrey(const TTreeNode* Node)
{
    // The active layer is read at each paint rather than stored in the node, so a repaint of the
    // tree is enough after a layer change.
    return Node && Node->Level() == 1 && Node->Data()->Layer() != AktLayer();
}

QString TFrmFeldInspektor::NodeHint(const TTreeNode* Node)
{
    if (!Node)
        return QString();
    // An ellipsis anywhere, or three dots at the end, marks a shortened name, and the tip then
    // shows the field's text instead. Headings and other names show what the tree shows.
    const QString text = Node->text(0);
    if (Node->Level() == 1 && (text.contains(QStringLiteral("…")) || text.endsWith(QStringLiteral("..."))))
        return Node->Data()->GetText(0, false);
    return text;
}

// Brings the panel in line with the document. Another set means a full rebuild; for the same set
// the rows are patched or rebuilt and missing field nodes are added. It can be called at any time,
// and does nothing when there is no set on either side.
void TFrmFeldInspektor::Sync()
{
    if (AktLayers != FShownLayers) {
        ShowLayers();
        FillInspektorTree();
        return;
    }
    if (!FShownLayers)
        return;
    // Rows run from the top layer down, layers from the bottom up. With three layers, row 0 must
    // show layer 2 and row 2 layer 0. Equal counts are checked first, which keeps the index in
    // range.
    bool rowsOk = static_cast<int32_t>(FRows.size()) == FShownLayers->Count();
    for (size_t i = 0; rowsOk && i < FRows.size(); ++i)
        rowsOk = FRows[i]->Layer() == FShownLayers->GetLayer(FShownLayers->Count() - 1 - static_cast<int32_t>(i));
    if (rowsOk)
        SyncRows();
    else
        ShowLayers();
    bool neu = false;
    // Only missing nodes are added here; nodes of removed fields go through RemoveNode.
    for (int32_t i = 0; i < FShownLayers->Count(); ++i)
        for (TFeldBasis* feld : FShownLayers->GetLayer(i)->Felder())
            if (!feld->InspektorNode()) {
                AddFeldNode(feld);
                neu = true;
            }
    // Without new nodes the tree is left alone, so groups the user has folded stay folded.
    if (neu)
        TVFelder->expandAll();
    // The grey of the nodes depends on the active layer, which may have changed without any node
    // changing.
    TVFelder->viewport()->update();
    CheckLayerBtns();
}

// ---------------------------------------------------------------- tree, mouse

void TFrmFeldInspektor::TreeMouseUp(TTreeNode* Node, Qt::KeyboardModifiers Shift, bool DoubleClick)
{
    if (!Node || Node->Level() != 1 || DoubleClick || !OnSelectField)
        return;
    // With Shift or Ctrl the field joins the selection, provided there is a current field; without
    // one, the click counts as a plain one. Joining passes false as the second argument and a
    // plain click true, while the third is true only for a double click.
    TFeldBasis* feld = Node->Data();
    if ((Shift & (Qt::ShiftModifier | Qt::ControlModifier)) && AktFeld) {
        // Only fields of the active layer join a selection.
        if (feld->Layer() == AktLayer())
            OnSelectField(feld, false, false);
        return;
    }
    // Activation comes first because the layer's row brings back its kept selection, which would
    // otherwise overwrite the field chosen here.
    ActivateLayer(feld->Layer());
    OnSelectField(feld, true, false);
}

void TFrmFeldInspektor::TreeDblClick(TTreeNode* Node)
{
    if (!Node || Node->Level() != 1 || !OnSelectField)
        return;
    TFeldBasis* feld = Node->Data();
    ActivateLayer(feld->Layer());
    OnSelectField(feld, true, true);
}

Qt::CursorShape TFrmFeldInspektor::TreeCursor(const TTreeNode* Node, Qt::KeyboardModifiers Shift) const
{
    // The forbidden cursor announces that a click with Shift or Ctrl on a field of another layer
    // will not add it.
    if ((Shift & (Qt::ShiftModifier | Qt::ControlModifier)) && Node && Node->Level() == 1 &&
        Node->Data()->Layer() != AktLayer())
        return Qt::ForbiddenCursor;
    return Qt::ArrowCursor;
}

// ---------------------------------------------------------------- layers

TFraLayer* TFrmFeldInspektor::Row(const TLayer* Layer) const
{
    // A plain search, as there is one row per layer. Null means that the layer is not on display,
    // and callers have to expect that.
    for (TFraLayer* row : FRows)
        if (row->Layer() == Layer)
            return row;
    return nullptr;
}

// Throws away all rows and builds them anew from AktLayers. Pointers to rows held by a caller are
// invalid afterwards.
void TFrmFeldInspektor::ShowLayers()
{
    FRowHost->setUpdatesEnabled(false);
    for (TFraLayer* row : FRows)
        delete row;
    FRows.clear();
    FRowFelder.clear();
    // A set freed meanwhile was let go by its hook, so the same pointer means the same live set.
    const bool gleicherSatz = FShownLayers && FShownLayers == AktLayers;
    // Set only after the comparison above, which needs the set shown until now.
    FShownLayers = AktLayers;
    // The active layer's new row brings back the selection its layer keeps. The workspace's selection
    // on that layer is the newer one: a rebuilt row keeps it, even an empty one, and a set shown anew
    // keeps the fields selected on it meanwhile (one just drawn on a new layout, say).
    if (TLayer* akt = FShownLayers ? FShownLayers->AktLayer() : nullptr; akt && LayerFrameHooks.SaveSelection) {
        const std::vector<TFeldBasis*>& auswahl = GlobalEditHelper()->SelBuffer();
        // An empty selection passes the all_of test, so on the same set it is saved as empty,
        // while on a set shown anew it is not saved and the layer keeps what it had. If even one
        // selected field lies on another layer, nothing is saved.
        if ((gleicherSatz || !auswahl.empty()) &&
            std::ranges::all_of(auswahl, [akt](const TFeldBasis* Feld) { return Feld->Layer() == akt; }))
            LayerFrameHooks.SaveSelection(akt);
    }
    if (FShownLayers)
        for (int32_t i = FShownLayers->Count() - 1; i >= 0; --i) {
            // Going from the last layer to the first and always inserting just before the stretch
            // puts the top layer first: layers 2, 1, 0 land at positions 0, 1, 2.
            TLayer* layer = FShownLayers->GetLayer(i);
            auto* row = new TFraLayer(FRowHost);
            row->setObjectName(QStringLiteral("FraLayer_%1").arg(layer->LayerID()));
            row->SetLayer(layer);
            FRowLayout->insertWidget(FRowLayout->count() - 1, row);
            FRows.push_back(row);
            // Recorded as a copy of the list, so the SyncRows call below sees no difference and
            // does not refill the new row.
            FRowFelder[row] = layer->Felder();
        }
    FRowHost->setUpdatesEnabled(true);
    SyncRows();
    CheckLayerBtns();
}

void TFrmFeldInspektor::SyncRows()
{
    // Rows that lost the active layer first: they keep and clear the selection before the new one
    // brings its own back.
    for (TFraLayer* row : FRows)
        if (row->Layer() && !row->Layer()->Active())
            row->PutActive(false);
    for (TFraLayer* row : FRows) {
        TLayer* layer = row->Layer();
        if (!layer)
            continue;
        if (layer->Active())
            row->PutActive(true);
        if (row->TxtName->text() != layer->Name())
            row->TxtName->setText(layer->Name());
        NameRow(row);
        // A reference into the map, so the assignment below updates the record. A row without a
        // record starts with an empty list and is filled as soon as its layer has fields.
        std::vector<TFeldBasis*>& gezeigt = FRowFelder[row];
        // Compares pointers and their order, so a reordering refills the box as well. A mere
        // change of name is not seen here; UpdateNode passes that on.
        if (gezeigt != layer->Felder()) {
            row->FillListBox();
            gezeigt = layer->Felder();
        }
    }
}

void TFrmFeldInspektor::ScrollToActive()
{
    // Scrolls only as far as needed to bring the row into view.
    if (FShownLayers)
        if (TFraLayer* row = Row(FShownLayers->AktLayer()))
            SBEbenen->ensureWidgetVisible(row, 0, 0);
}

void TFrmFeldInspektor::CheckLayerBtns()
{
    if (!FShownLayers)
        return;
    // The top layer cannot go up and the bottom one cannot go down. Deleting needs a second layer,
    // the same condition that BtnLayerDelClick checks again.
    TLayer* akt = FShownLayers->AktLayer();
    BtnLayerUp->setEnabled(!FShownLayers->IsTopLayer(akt));
    BtnLayerTop->setEnabled(!FShownLayers->IsTopLayer(akt));
    BtnLayerDown->setEnabled(!FShownLayers->IsBottomLayer(akt));
    BtnLayerBottom->setEnabled(!FShownLayers->IsBottomLayer(akt));
    BtnLayerDel->setEnabled(FShownLayers->Count() > 1);
}

void TFrmFeldInspektor::ActivateLayer(TLayer* Layer)
{
    if (!FShownLayers || !Layer)
        return;
    // The set changes first, because SyncRows reads from the layers which row is the active one.
    // The rows themselves are kept, not rebuilt.
    FShownLayers->ActivateLayer(Layer);
    SyncRows();
    TVFelder->viewport()->update();
    CheckLayerBtns();
}

// Shows a layer that is already part of the set and makes it active. Undo code calls this too
// through its hook, so recording a step is left to the button handlers.
void TFrmFeldInspektor::AddLayer(TLayer* NewLayer, TLayer* FieldsFromLayer)
{
    if (AktLayers != FShownLayers) {
        ShowLayers();
        FillInspektorTree();
    }
    if (!FShownLayers || !NewLayer)
        return;
    // Activating before the rebuild lets the row of the former active layer put its selection away
    // while that row still exists.
    ActivateLayer(NewLayer);
    ShowLayers();
    if (FieldsFromLayer) {
        NewLayer->CopyFields(FieldsFromLayer);
        LayoutModified = true;
    }
    // The copied fields came in after the rows were built; this pass refills the row and gives
    // those fields their nodes.
    Sync();
    ScrollToActive();
    Invalidate();
}

void TFrmFeldInspektor::DeleteLayer(TLayer* DelLayer, TLayer* NewAktLayer)
{
    // The rows must belong to the current set before one of them is looked up and removed.
    if (AktLayers != FShownLayers)
        ShowLayers();
    if (!FShownLayers || !DelLayer)
        return;
    // The row goes before its layer.
    if (TFraLayer* row = Row(DelLayer)) {
        // Once the row is out of both containers, DropRow finds nothing to do if the freeing of
        // the layer is reported through its hook.
        FRowFelder.erase(row);
        std::erase(FRows, row);
        delete row;
    }
    FShownLayers->DeleteLayer(DelLayer, NewAktLayer);
    ShowLayers();
    Sync();
    ScrollToActive();
    Invalidate();
}

void TFrmFeldInspektor::BtnLayerNewClick()
{
    Sync();
    if (!FShownLayers)
        return;
    // Read before AddLayer makes the new layer active, since the undo step needs the former one.
    TLayer* alt = FShownLayers->AktLayer();
    TLayer* neu = FShownLayers->AddNewLayer();
    AddLayer(neu, nullptr);
    if (GlobalUndoRedo)
        GlobalUndoRedo->AddUndoLayerNew(SeitenID(), neu, alt, true);
    LayoutModified = true;
}

void TFrmFeldInspektor::BtnLayerDupClick()
{
    Sync();
    if (!FShownLayers || !FShownLayers->AktLayer())
        return;
    // The source has to be held on to, because the active layer changes as soon as the new one is
    // shown.
    TLayer* quelle = FShownLayers->AktLayer();
    TLayer* neu = FShownLayers->AddNewLayer();
    AddLayer(neu, quelle);
    // One step takes the new layer back with its copied fields.
    if (GlobalUndoRedo)
        GlobalUndoRedo->AddUndoLayerDuplicated(FShownLayers, neu, quelle, true);
    LayoutModified = true;
}

void TFrmFeldInspektor::BtnLayerEditClick()
{
    Sync();
    TLayer* layer = FShownLayers ? FShownLayers->AktLayer() : nullptr;
    if (!layer)
        return;
    QString name = layer->Name();
    // Repeats until the name is free or the user gives up. The same variable goes back into the
    // input, so a rejected name can be corrected instead of typed again.
    for (;;) {
        const bool ok = AskLayerName ? AskLayerName(name)
                                     : InputTextDlg(QStringLiteral("Ebenenname ändern"),
                                                    QStringLiteral("Geben Sie einen neuen Namen ein:"), name, 300, 255);
        if (!ok)
            return;
        // The layer itself is left out of the test, so confirming the unchanged name does not
        // count as a duplicate.
        if (!FShownLayers->NameExists(name, layer))
            break;
        if (DlgDoppelterName->ExecuteParams({name}) != mrOk)
            return;
    }
    if (name == layer->Name())
        return; // nothing to record
    // Recorded while the layer still has its old name; after SetName that name would be gone.
    if (GlobalUndoRedo)
        GlobalUndoRedo->AddUndoLayerChanged(QStringLiteral("Name geändert"), SeitenID(), layer, true);
    layer->SetName(name);
    if (TFraLayer* row = Row(layer)) {
        row->TxtName->setText(name);
        NameRow(row);
    }
    LayoutModified = true;
}

// Shared by the four move buttons, which differ only in the member function they hand in.
void TFrmFeldInspektor::MoveLayer(void (TLayers::*Move)(TLayer*))
{
    Sync();
    TLayer* layer = FShownLayers ? FShownLayers->AktLayer() : nullptr;
    if (!layer)
        return;
    // The undo step is taken before the move, while the layer is still in its old place.
    if (GlobalUndoRedo)
        GlobalUndoRedo->AddUndoLayerMoved(FShownLayers, layer, true);
    (FShownLayers->*Move)(layer);
    ShowLayers();
    ScrollToActive();
    CheckLayerBtns();
    LayoutModified = true;
    Invalidate();
}

void TFrmFeldInspektor::BtnLayerUpClick() { MoveLayer(&TLayers::MoveUp); }
void TFrmFeldInspektor::BtnLayerDownClick() { MoveLayer(&TLayers::MoveDown); }
void TFrmFeldInspektor::BtnLayerTopClick() { MoveLayer(&TLayers::MoveTop); }
void TFrmFeldInspektor::BtnLayerBottomClick() { MoveLayer(&TLayers::MoveBottom); }

void TFrmFeldInspektor::BtnLayerDelClick()
{
    Sync();
    TLayer* layer = FShownLayers ? FShownLayers->AktLayer() : nullptr;
    if (!layer || FShownLayers->Count() <= 1)
        return;
    // If the target is still null after confirmation, the fields are deleted with the layer;
    // otherwise they move to the target, which then becomes the active layer.
    TLayer* ziel = nullptr;
    const bool ok = AskLayerDelete ? AskLayerDelete(layer, ziel) : TDlgLayerLoeschen::Execute(layer, ziel);
    if (!ok)
        return;
    if (ziel) {
        // In both branches the step is recorded while the layer still has its fields, and the
        // selection is emptied before those fields are moved or deleted. A target at index 1 and a
        // deleted layer at 3 gives true in the call below, a target at 4 gives false.
        if (GlobalUndoRedo)
            GlobalUndoRedo->AddUndoLayerDelMoved(FShownLayers, layer, ziel, true);
        if (LayerFrameHooks.ClearSelBuffer)
            LayerFrameHooks.ClearSelBuffer();
        // Fields coming from above the target go on top of it.
        ziel->MoveFelder(layer, FShownLayers->IndexOfLayer(ziel) < FShownLayers->IndexOfLayer(layer));
    } else {
        if (GlobalUndoRedo)
            GlobalUndoRedo->AddUndoLayerDeleted(FShownLayers, layer, true);
        if (LayerFrameHooks.ClearSelBuffer)
            LayerFrameHooks.ClearSelBuffer();
        layer->DelFelder();
    }
    // Comes last, when the layer has already given up its fields.
    DeleteLayer(layer, ziel);
    LayoutModified = true;
}
