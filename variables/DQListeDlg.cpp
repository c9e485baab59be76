/*
 * Lists the filtered records of the data source page by page and lets the user mark them, filter
 * them and choose the current one. The grid keeps no record data: a row carries a shifted record
 * number, and the grid's callbacks read texts and marks from SeriendruckInfo() and write marks
 * back to it. Execute runs Open, the modal loop and Close in this order, because Open saves two
 * switches of the data source that Close restores. Opening, toggling the filter and editing it all
 * lead to RecountPages, which derives the paging fields and ends in FillPage.
 */
#include "variables/DQListeDlg.h"

#include "foundation/settings/Basics.h"
#include "ui/controls/buttons/CommandImages.h"
#include "ui/controls/grid/InputStuff.h"
#include "variables/DQOptionenDlg.h"
#include "variables/Pager.h"
#include "variables/Seriendruck.h"
#include "ui/controls/KeptWindow.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

// Both hooks may stay empty, so they are tested before they are called.
std::function<void()> DQUpdateSeriendruck;
std::function<void()> DQLayoutUpdate;

namespace {

// What a cell adds to its text's width: the grid's margins on either side and its line.
constexpr int32_t CellMargin = 8;

// Grid rows carry the record index; 0 is a valid record, so the index is shifted by one.
void* ItemOf(int32_t Record) { return reinterpret_cast<void*>(intptr_t(Record) + 1); }
// Undoes the shift of ItemOf: record 0 travels as pointer value 1 and comes back as 0. A null item
// would give -1, which is why OnChangeRow tests Item first.
int32_t RecordOf(void* Item) { return int32_t(reinterpret_cast<intptr_t>(Item) - 1); }

} // namespace

// Builds the controls and wires them but loads no records; that is left to Open, so the one kept
// form shows the current state of the data source at each Execute.
TDlgDQListe::TDlgDQListe(QWidget* Parent) : QDialog(Parent)
{
    auto* main = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    EnsureIconTheme();
    // Picture buttons: the hint is the name a screen reader says; the caption shows only where the theme
    // lacks the picture.
    auto tool = [this, bar](const char* Icon, const QString& Caption, const QString& Hint) {
        auto* b = new QToolButton(this);
        b->setText(Caption);
        b->setToolTip(Hint);
        b->setAccessibleName(Hint.isEmpty() ? Caption : Hint);
        const QIcon icon = ThemeIcon(QString::fromLatin1(Icon));
        if (!icon.isNull()) {
            b->setIcon(icon);
            b->setIconSize(QSize(22, 22));
            // The close button passes no hint and so keeps its caption beside the picture; buttons
            // with a hint shrink to the picture.
            b->setToolButtonStyle(Hint.isEmpty() ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
        }
        bar->addWidget(b);
        return b;
    };
    BtnOptionen = tool("tagora-records-options", QStringLiteral("Filter"), QStringLiteral("Filter bearbeiten"));
    BtnUseFilter = tool("tagora-records-filter", QStringLiteral("Filter an"), QStringLiteral("Filter verwenden"));
    BtnUseFilter->setCheckable(true);
    BtnAlleAuswaehlen =
        tool("tagora-records-select-all", QStringLiteral("Alle +"), QStringLiteral("Alle Datensätze auswählen"));
    BtnListeAuswaehlen = tool("tagora-records-select-page", QStringLiteral("Liste +"),
                              QStringLiteral("Nur Datensätze der Liste auswählen"));
    BtnListeAbwaehlen = tool("tagora-records-deselect-page", QStringLiteral("Liste -"),
                             QStringLiteral("Nur Datensätze der Liste abwählen"));
    BtnAlleAbwaehlen =
        tool("tagora-records-deselect-all", QStringLiteral("Alle -"), QStringLiteral("Alle Datensätze abwählen"));
    bar->addSpacing(20);
    auto count = [this, bar](const QString& Caption) {
        auto* caption = new QLabel(Caption, this);
        auto* value = new QLabel(this);
        caption->setBuddy(value);
        bar->addWidget(caption);
        bar->addWidget(value);
        return value;
    };
    TxtGesAnzahl = count(QStringLiteral("Anzahl Sätze: "));
    bar->addSpacing(10);
    TxtGefiltert = count(QStringLiteral("Gefiltert:"));
    bar->addStretch();
    BtnClose = tool("tagora-dialog-close", QStringLiteral("Schließen"), QString());
    main->addLayout(bar);
    IGListe = new TInputGrid(this);
    IGListe->ApplyOptions(IGListe->Options() | igoFixedVertLine | igoFixedHorzLine | igoVertLine | igoHorzLine |
                          igoColSizing | igoRowSelect | igoRowHeader | igoRowIndicator | igoRowNumbers |
                          igoThumbTracking);
    IGListe->AutoAppend = false;
    IGListe->AutoSort = false;
    IGListe->HeaderFont().setBold(true);
    IGListe->FixedFont().setBold(true);
    main->addWidget(IGListe, 1);
    Pager = new TPager(this);
    Pager->setMinimumHeight(30);
    main->addWidget(Pager);
    setSizeGripEnabled(true);
    setProperty("HelpContext", 167);
    // Three quarters of the screen, centred on it.
    if (const QScreen* screen = this->screen()) {
        const QRect area = screen->availableGeometry();
        const QSize size(area.width() * 3 / 4, area.height() * 3 / 4);
        // On a free area of 1920 x 1080 at the origin the size is 1440 x 810, and the centre (959,
        // 539) less half of it puts the top left corner at (239, 134).
        setGeometry(QRect(area.center() - QPoint(size.width() / 2, size.height() / 2), size));
    }

    TSeriendruckInfo& sd = SeriendruckInfo();
    // Column 0 holds the check box, so field i stands in column i + 1 and the field index is ACol
    // - 1.
    IGListe->OnGetText = [&sd](TObject*, int32_t ACol, int32_t, void* Item, QString& Value, bool& OK) {
        Value = ACol >= 1 ? sd.StoredValue(RecordOf(Item), ACol - 1) : QString();
        OK = true;
    };
    IGListe->OnGetCheck = [&sd](TObject*, int32_t, int32_t, void* Item, bool& Value, bool& OK) {
        Value = sd.IsSelected(RecordOf(Item));
        OK = true;
    };
    IGListe->OnSetCheck = [&sd](TObject*, int32_t, int32_t, void* Item, const bool& Value, bool& Accept) {
        sd.SetSelected(RecordOf(Item), Value);
        Accept = true;
    };
    // The hook runs only after MoveTo reports success, so the main window is not refreshed for a
    // null item or a refused move.
    IGListe->OnChangeRow = [&sd](TObject*, int32_t, void* Item) {
        if (Item && sd.MoveTo(RecordOf(Item)) && DQUpdateSeriendruck)
            DQUpdateSeriendruck();
    };
    Pager->OnChange = [this](TObject*) {
        FCurrentPage = Pager->PageIndex();
        FillPage();
    };
    connect(BtnAlleAuswaehlen, &QToolButton::clicked, this, [this] { SelectAll(true); });
    connect(BtnAlleAbwaehlen, &QToolButton::clicked, this, [this] { SelectAll(false); });
    connect(BtnListeAuswaehlen, &QToolButton::clicked, this, [this] { SelectPage(true); });
    connect(BtnListeAbwaehlen, &QToolButton::clicked, this, [this] { SelectPage(false); });
    // Connected to clicked, which setChecked does not emit: Open and the options handler can set
    // the button from the data source without switching the filter again.
    connect(BtnUseFilter, &QToolButton::clicked, this, [this, &sd] {
        sd.SetUseFilter(BtnUseFilter->isChecked());
        RecountPages();
    });
    connect(BtnOptionen, &QToolButton::clicked, this, [this, &sd] {
        if (OnOptionen ? OnOptionen() : TDlgDQOptionen::Execute()) {
            // The options dialog can itself turn the filter off, for instance when no field is
            // left in its first row, so the button is read back from the data source.
            BtnUseFilter->setChecked(sd.UseFilter());
            RecountPages();
        }
    });
    connect(BtnClose, &QToolButton::clicked, this, &QDialog::reject);
}

TDlgDQListe* TDlgDQListe::Instance()
{
    // QPointer turns null by itself when the dialog is destroyed, so no dangling pointer is passed
    // on here.
    static QPointer<TDlgDQListe> instance;
    return KeptWindow(instance, [] { return new TDlgDQListe; });
}

void TDlgDQListe::Execute()
{
    TDlgDQListe* dlg = Instance();
    dlg->Open();
    dlg->exec();
    dlg->Close();
}

// Row counts within the page shown, not within the whole filtered list. A row outside the grid
// gives -1.
int32_t TDlgDQListe::RecordOfRow(int32_t Row) const
{
    return Row >= 0 && Row < IGListe->ItemCount() ? RecordOf(IGListe->GetItem(Row)) : -1;
}

// The two switches must be saved before they are changed, and each Open needs its Close: a second
// Open in between would save the changed values as if they were the user's.
void TDlgDQListe::Open()
{
    TSeriendruckInfo& sd = SeriendruckInfo();
    FEditMode = sd.EditMode();
    FUseSelected = sd.UseSelected();
    sd.SetEditMode(false);
    // Every record that passes the filter is listed, selected or not.
    sd.SetUseSelected(false);
    setWindowTitle(QStringLiteral("Seriendruck: ") + sd.FileName());
    BtnUseFilter->setChecked(sd.UseFilter());
    // The columns come first, because BuildColumns clears the grid and RecountPages then fills it
    // with the first page.
    BuildColumns();
    RecountPages();
}

// Reads the current record before the list is rebuilt, since a position in the filtered list means
// nothing afterwards. With an empty list there is no such record, and -1 skips the MoveTo.
void TDlgDQListe::Close()
{
    TSeriendruckInfo& sd = SeriendruckInfo();
    // Rebuilding the list starts it over: the record chosen in the dialog stays the current one where it is
    // still listed.
    const int32_t current = sd.FilteredCount() > 0 ? sd.GetFiltered(sd.FilteredNo()) : -1;
    // Open switched UseSelected off. If it was off before, there is nothing to switch back and the
    // list is rebuilt directly.
    if (sd.UseSelected() == FUseSelected)
        sd.GetFilteredRecords();
    else
        sd.SetUseSelected(FUseSelected);
    if (current >= 0)
        sd.MoveTo(current);
    sd.SetEditMode(FEditMode);
    if (DQLayoutUpdate)
        DQLayoutUpdate();
}

// Makes one check box column and then one column per field; OnGetText relies on this order. It
// also empties the grid, so a page has to be filled afterwards.
void TDlgDQListe::BuildColumns()
{
    TSeriendruckInfo& sd = SeriendruckInfo();
    IGListe->Clear();
    IGListe->Columns()->Clear();
    TGridColumn* check = IGListe->Columns()->Add();
    check->ApplyGridColType(gctCheckBox);
    check->ApplyWidth(ScaleToDpi(20));
    const QFontMetrics header(IGListe->HeaderFont());
    const QFontMetrics cells(IGListe->font());
    // Measured on a bounded sample: a source of a million records opens as fast as one of a thousand. A column
    // is at most 200 pixels wide, so a text cut short in it fits no better in a wider one.
    const std::vector<int32_t> widest =
        sd.GetMaxColWidths([&cells](const QString& T) { return cells.horizontalAdvance(T.left(100)); }, SampleRecords);
    for (int32_t i = 0; i < sd.FieldCount(); ++i) {
        TGridColumn* c = IGListe->Columns()->Add();
        c->ApplyGridColType(gctFixText);
        c->ApplyCaption(sd.GetField(i));
        c->ApplyMinWidth(20);
        // The texts with the room the grid leaves around a cell's text.
        c->ApplyWidth(std::min(200, std::max(header.horizontalAdvance(sd.GetField(i)), widest[size_t(i)]) + CellMargin));
    }
}

// Splits the filtered records into pages and returns to the first. 60 records give 60 / 25 = 2
// full pages and 10 left over, so 3 pages with 10 rows on the last; 50 give 2 pages, the last one
// full.
void TDlgDQListe::RecountPages()
{
    const TSeriendruckInfo& sd = SeriendruckInfo();
    TxtGesAnzahl->setText(QString::number(sd.RecordCount()));
    TxtGefiltert->setText(QString::number(sd.FilteredCount()));
    const int32_t filtered = sd.FilteredCount();
    FPageCount = filtered / RowsPerPage;
    FLastPageRows = filtered % RowsPerPage;
    if (FLastPageRows == 0)
        FLastPageRows = RowsPerPage;
    else
        ++FPageCount;
    Pager->ApplyPages(FPageCount);
    FCurrentPage = 0;
    Pager->ApplyPageIndex(0);
    FillPage();
}

void TDlgDQListe::FillPage()
{
    TSeriendruckInfo& sd = SeriendruckInfo();
    IGListe->BeginUpdate();
    IGListe->Clear();
    // The row numbers run on across the pages: page index 2 starts at 51 and shows the filtered
    // records from position 50.
    IGListe->ApplyTopRowNo(FCurrentPage * RowsPerPage + 1);
    // With no page at all the row count below would come out as 25, and records would be asked of
    // an empty list.
    if (FPageCount > 0) {
        const int32_t rows = FCurrentPage == FPageCount - 1 ? FLastPageRows : RowsPerPage;
        for (int32_t r = 0; r < rows; ++r)
            IGListe->Add(ItemOf(sd.GetFiltered(FCurrentPage * RowsPerPage + r)));
    }
    IGListe->EndUpdate();
    if (IGListe->ItemCount() > 0)
        IGListe->ApplyRow(0);
}

// Runs over the whole data source, so records that the filter hides are marked or unmarked too.
// The grid asks for the check states through OnGetCheck, so its rows need no refilling.
void TDlgDQListe::SelectAll(bool Value)
{
    TSeriendruckInfo& sd = SeriendruckInfo();
    for (int32_t r = 0; r < sd.RecordCount(); ++r)
        sd.SetSelected(r, Value);
    IGListe->UpdateData();
}

// Touches just the rows now in the grid, one page at most, and not the rest of the filtered list.
void TDlgDQListe::SelectPage(bool Value)
{
    TSeriendruckInfo& sd = SeriendruckInfo();
    for (int32_t r = 0; r < IGListe->ItemCount(); ++r)
        sd.SetSelected(RecordOfRow(r), Value);
    IGListe->UpdateData();
}
